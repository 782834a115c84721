// Runs before the page's own script: any script error is shown on the page
// itself (and counted in the root element's data-errors), so that a page that
// failed never just looks empty.
(function () {
  "use strict";
  var errors = [];
  function show() {
    if (!document.body) return;
    var box = document.getElementById("errors");
    if (!box) {
      box = document.createElement("pre");
      box.id = "errors";
      document.body.insertBefore(box, document.body.firstChild);
    }
    box.textContent = "The page's script failed:\n" + errors.join("\n");
  }
  function record(text) {
    errors.push(text);
    document.documentElement.setAttribute("data-errors", String(errors.length));
    show();
  }
  window.addEventListener("error", function (event) {
    record(event.message + (event.lineno ? " (line " + event.lineno + ")" : ""));
  });
  window.addEventListener("unhandledrejection", function (event) {
    record(String(event.reason));
  });
  document.addEventListener("DOMContentLoaded", function () {
    if (errors.length) show();
  });
})();
