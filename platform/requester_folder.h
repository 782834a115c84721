// The folder the file requester last chose from, kept between runs in the user's
// state folder ($XDG_STATE_HOME/tamberlisk/last-folder, by default under
// ~/.local/state), so that the requester opens there next time.
#pragma once

#include <string>

namespace platform {

// The state file's path; empty when neither XDG_STATE_HOME (an absolute path)
// nor HOME says where the state folder is.
std::string RequesterFolderFile();

// The folder last kept, when it is still a directory; empty otherwise (nothing
// kept, a state file that is no regular file or holds no absolute path).
std::string LastRequesterFolder();

// Keeps the folder of `chosenPath` (an absolute path) for the next run. A folder
// that cannot be kept is left unsaid: the requester then opens in the current
// folder next time, as it does the first time.
void KeepRequesterFolder(const std::string& chosenPath);

}  // namespace platform
