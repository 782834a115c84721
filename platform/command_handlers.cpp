// The handlers of the commands that modules above this layer registered.
#include "platform/command_handlers.h"

#include <map>

namespace platform {

namespace {

std::map<std::string, CommandHandler>& Handlers() {
  static std::map<std::string, CommandHandler> handlers;
  return handlers;
}

}  // namespace

void RegisterCommand(const std::string& name, CommandHandler handler) { Handlers()[name] = std::move(handler); }

const CommandHandler* FindCommandHandler(const std::string& name) {
  const auto found = Handlers().find(name);
  return found == Handlers().end() ? nullptr : &found->second;
}

}  // namespace platform
