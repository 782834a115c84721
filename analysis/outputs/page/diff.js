// The page of a diff of two builds: the totals, the changed functions (the
// largest change of chain stack first, then of stack, then of size), and the
// added and removed functions with their figures. Marks that changed are
// highlighted.
(function () {
  "use strict";

  var data = JSON.parse(document.getElementById("data").textContent);
  var columns = data.columns;
  var FIGURES = [["size", "Size"], ["stack", "Stack"], ["frame", "Frame"], ["chain_stack", "Chain"],
                 ["calls", "Calls"], ["called", "Called"]].filter(function (f) { return columns.indexOf(f[0]) >= 0; });
  var MARKS = [["recursive", "recursive"], ["unbounded", "unbounded"], ["indirect", "indirect"],
               ["reaches_indirect", "reaches indirect"], ["dynamic", "dynamic"], ["reaches_dynamic", "reaches dynamic"]]
      .filter(function (m) { return columns.indexOf(m[0]) >= 0; });

  function esc(text) {
    return String(text).replace(/[&<>"]/g, function (c) {
      return c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;";
    });
  }
  function value(figures, key) { return figures ? figures[columns.indexOf(key)] : null; }
  function delta(row, key) { return (value(row.after, key) || 0) - (value(row.before, key) || 0); }
  function signed(n) { return n > 0 ? "+" + n : String(n); }
  function badges(figures) {
    if (!figures) return "";
    return MARKS.filter(function (m) { return value(figures, m[0]); }).map(function (m) {
      return '<span class="badge ' + m[0] + '">' + m[1] + "</span>";
    }).join("");
  }
  function marksDiffer(row) {
    return MARKS.some(function (m) { return value(row.before, m[0]) !== value(row.after, m[0]); });
  }
  function label(row) {
    return '<span title="' + esc(row.name) + '">' + esc(row.demangled || row.name) + "</span>" +
           (row.occurrence > 1 ? " #" + row.occurrence : "");
  }

  var rows = data.rows.map(function (r, k) {
    return { kind: r[0], name: r[1], demangled: r[2], occurrence: r[3], before: r[4], after: r[5], position: k };
  });
  var changed = rows.filter(function (r) { return r.kind === "~"; });
  var added = rows.filter(function (r) { return r.kind === "+"; });
  var removed = rows.filter(function (r) { return r.kind === "-"; });
  changed.sort(function (a, b) {
    return Math.abs(delta(b, "chain_stack")) - Math.abs(delta(a, "chain_stack")) ||
           Math.abs(delta(b, "stack")) - Math.abs(delta(a, "stack")) ||
           Math.abs(delta(b, "size")) - Math.abs(delta(a, "size")) || a.position - b.position;
  });

  function changedTable() {
    if (!changed.length) return '<p id="changed" class="none">No function changed.</p>';
    var html = '<table class="diff" id="changed"><thead><tr><th rowspan="2">Function</th>';
    FIGURES.forEach(function (f) { html += '<th class="group" colspan="3">' + f[1] + "</th>"; });
    html += '<th class="group" rowspan="2">Marks</th></tr><tr>';
    FIGURES.forEach(function () { html += '<th class="first">old</th><th>new</th><th>delta</th>'; });
    html += "</tr></thead><tbody>";
    changed.forEach(function (r) {
      html += '<tr data-name="' + esc(r.name) + '" data-occurrence="' + r.occurrence + '"><td>' + label(r) + "</td>";
      FIGURES.forEach(function (f) {
        var d = delta(r, f[0]);
        html += '<td class="num first">' + value(r.before, f[0]) + '</td><td class="num">' + value(r.after, f[0]) +
                '</td><td class="num ' + (d > 0 ? "up" : d < 0 ? "down" : "") + '" data-delta="' + f[0] + '">' +
                signed(d) + "</td>";
      });
      var differ = marksDiffer(r);
      html += '<td class="marks first' + (differ ? " changed" : "") + '">' + badges(r.before) +
              (differ ? " \u2192 " + (badges(r.after) || "none") : "") + "</td></tr>";
    });
    return html + "</tbody></table>";
  }

  function sideTable(id, list, side, none) {
    if (!list.length) return '<p id="' + id + '" class="none">' + none + "</p>";
    var html = '<table class="diff" id="' + id + '"><thead><tr><th>Function</th>';
    FIGURES.forEach(function (f) { html += "<th>" + f[1] + "</th>"; });
    html += "<th>Marks</th></tr></thead><tbody>";
    list.forEach(function (r) {
      html += '<tr data-name="' + esc(r.name) + '" data-occurrence="' + r.occurrence + '"><td>' + label(r) + "</td>";
      FIGURES.forEach(function (f) { html += '<td class="num">' + value(r[side], f[0]) + "</td>"; });
      html += '<td class="marks">' + badges(r[side]) + "</td></tr>";
    });
    return html + "</tbody></table>";
  }

  function totals() {
    var t = data.totals;
    var html = '<table class="diff" id="totals"><thead><tr><th></th><th>old</th><th>new</th><th>delta</th></tr></thead><tbody>';
    [["functions", "functions"], ["total_size", "total size"], ["max_stack", "largest stack"],
     ["max_chain_stack", "largest chain"]].forEach(function (k) {
      if (!t[k[0]]) return;
      var d = t[k[0]][1] - t[k[0]][0];
      html += "<tr><td>" + k[1] + '</td><td class="num">' + t[k[0]][0] + '</td><td class="num">' + t[k[0]][1] +
              '</td><td class="num ' + (d > 0 ? "up" : d < 0 ? "down" : "") + '">' + signed(d) + "</td></tr>";
    });
    return html + "</tbody></table>";
  }

  // The inputs' facts beside the heading, as the JSON diff's "old" and "new".
  function facts(id, input) {
    var html = '<ul class="facts" id="' + id + '">';
    Object.keys(input).forEach(function (key) {
      if (key === "path" || input[key] === null || typeof input[key] === "object") return;
      html += '<li id="' + id + "-" + key + '"><span class="label">' + esc(key.replace(/_/g, " ")) +
              '</span><span class="value">' + esc(input[key]) + "</span></li>";
    });
    return html + "</ul>";
  }

  document.title = "Tamberlisk diff: " + data.old.path + " \u2192 " + data.new.path;
  document.body.insertAdjacentHTML("beforeend",
      '<header id="summary"><h1>' + esc(data.old.path) + " \u2192 " + esc(data.new.path) + "</h1>" +
      "<h3>Old</h3>" + facts("old", data.old) + "<h3>New</h3>" + facts("new", data.new) +
      '<ul class="facts"><li id="count-added"><span class="label">added</span><span class="value">' + added.length +
      '</span></li><li id="count-removed"><span class="label">removed</span><span class="value">' + removed.length +
      '</span></li><li id="count-changed"><span class="label">changed</span><span class="value">' + changed.length +
      "</span></li></ul>" + totals() + "</header>" +
      "<h2>Changed functions</h2>" + changedTable() +
      "<h2>Added functions</h2>" + sideTable("added", added, "after", "No function was added.") +
      "<h2>Removed functions</h2>" + sideTable("removed", removed, "before", "No function was removed."));
  document.body.classList.remove("loading");
  document.body.setAttribute("data-shown-ms", String(Math.round(performance.now())));
})();
