// The page of one build: the header, the function table (sorted, filtered and
// drawn only where it is in view), and one function's callers, callees, deepest
// chain and call neighbourhood. Everything comes from the data element; the
// state of the view lives in the URL fragment: #sort=chain-desc&find=malloc&f=123
// (#f-123 alone opens a function and keeps the rest of the view).
(function () {
  "use strict";

  var data = JSON.parse(document.getElementById("data").textContent);
  var F = data.functions;
  var count = F.name.length;
  var edges = data.edges;
  var ROW = 22;            // the height of a table row, as in the stylesheet
  var OVERSCAN = 8;        // rows drawn beyond the view on each side
  var COLUMN_LIMIT = 300;  // boxes in one column of the drawing
  var LIST_LIMIT = 1000;   // links in a list of callers or callees
  var CYCLE_LIMIT = 100;   // links to the members of one cycle of the deepest chain

  // The marks, in the order their badges appear; those missing from the data are left out.
  // Each: the data's key, its label, its short label in the table's rows, and what it means.
  var MARKS = [
    ["recursive", "recursive", "rec", "in a cycle of calls, or calls itself"],
    ["unbounded", "unbounded", "unb", "a recursive function is reachable from it: its real worst case has no bound"],
    ["indirect", "indirect", "ind", "calls through a function pointer"],
    ["reaches_indirect", "reaches indirect", "\u2192ind",
     "an indirect call is reachable from it: its chain stack is a lower bound"],
    ["dynamic", "dynamic", "dyn", "its frame has a size known only at run time"],
    ["reaches_dynamic", "reaches dynamic", "\u2192dyn", "a dynamic frame is reachable from it"]
  ].filter(function (m) { return F[m[0]] !== undefined; });

  function hex(value) { return "0x" + value.toString(16).padStart(8, "0"); }
  function esc(text) {
    return String(text).replace(/[&<>"]/g, function (c) {
      return c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;";
    });
  }
  function shownName(i) { return F.demangled && F.demangled[i] ? F.demangled[i] : F.name[i]; }
  function marksOf(i) {
    var bits = 0;
    for (var k = 0; k < MARKS.length; ++k) if (F[MARKS[k][0]][i]) bits |= 1 << (MARKS.length - 1 - k);
    return bits;
  }
  function badges(i, short) {
    var html = "";
    for (var k = 0; k < MARKS.length; ++k) {
      if (F[MARKS[k][0]][i]) {
        html += '<span class="badge ' + MARKS[k][0] + '" title="' + MARKS[k][1] + ": " + MARKS[k][3] + '">' +
                MARKS[k][short ? 2 : 1] + "</span>";
      }
    }
    return html;
  }

  // The table's columns: the figures a person reads, those missing from the data left out.
  // `first` is the direction of a column's first click.
  var COLUMNS = [
    { key: "num", label: "#", kind: "num", first: "asc", value: function (i) { return i; } },
    { key: "address", label: "Address", kind: "hex", first: "asc", source: "address" },
    { key: "name", label: "Name", kind: "text", first: "asc", source: "name", value: shownName },
    { key: "size", label: "Size", kind: "num", first: "desc", source: "size" },
    { key: "calls", label: "Calls", kind: "num", first: "desc", source: "calls" },
    { key: "called", label: "Called", kind: "num", first: "desc", source: "called" },
    { key: "branches", label: "Branches", kind: "num", first: "desc", source: "branches" },
    { key: "stack", label: "Stack", kind: "num", first: "desc", source: "stack" },
    { key: "frame", label: "Frame", kind: "num", first: "desc", source: "frame" },
    { key: "chain", label: "Chain", kind: "num", first: "desc", source: "chain_stack" },
    { key: "marks", label: "Marks", kind: "marks", first: "desc", value: marksOf }
  ].filter(function (c) { return !c.source || F[c.source] !== undefined; });
  COLUMNS.forEach(function (c) {
    if (!c.value) c.value = function (i) { return F[c.source][i]; };
  });
  function column(key) {
    for (var k = 0; k < COLUMNS.length; ++k) if (COLUMNS[k].key === key) return COLUMNS[k];
    return null;
  }

  // ---- The graph, indexed once when first needed ----

  var callers = null;  // {start, source, count}: the calls made to each function
  function callersIndex() {
    if (callers) return callers;
    var start = new Int32Array(count + 1);
    var e, f;
    for (e = 0; e < edges.target.length; ++e) start[edges.target[e] + 1]++;
    for (f = 0; f < count; ++f) start[f + 1] += start[f];
    var fill = start.slice(0, count);
    var source = new Int32Array(edges.target.length);
    var calls = new Int32Array(edges.target.length);
    for (f = 0; f < count; ++f) {
      for (e = edges.start[f]; e < edges.start[f + 1]; ++e) {
        var at = fill[edges.target[e]]++;
        source[at] = f;
        calls[at] = edges.count[e];
      }
    }
    callers = { start: start, source: source, count: calls };
    return callers;
  }
  function calleesOf(f) {
    var list = [];
    for (var e = edges.start[f]; e < edges.start[f + 1]; ++e) list.push([edges.target[e], edges.count[e]]);
    return list;
  }
  function callersOf(f) {
    var index = callersIndex();
    var list = [];
    for (var e = index.start[f]; e < index.start[f + 1]; ++e) list.push([index.source[e], index.count[e]]);
    return list;
  }

  var members = null;  // {start, list}: the functions of each component, in table order
  function membersOf(c) {
    if (!members) {
      var component = data.chains.component;
      var start = new Int32Array(data.chains.next.length + 1);
      var f, k;
      for (f = 0; f < count; ++f) start[component[f] + 1]++;
      for (k = 0; k < data.chains.next.length; ++k) start[k + 1] += start[k];
      var fill = start.slice(0, data.chains.next.length);
      var list = new Int32Array(count);
      for (f = 0; f < count; ++f) list[fill[component[f]]++] = f;
      members = { start: start, list: list };
    }
    return Array.prototype.slice.call(members.list, members.start[c], members.start[c + 1]);
  }

  // The components along f's deepest chain, f's own first.
  function chainPath(f) {
    var path = [];
    var c = data.chains.component[f];
    while (c >= 0 && path.length <= data.chains.next.length) {
      path.push(c);
      c = data.chains.next[c];
    }
    return path;
  }

  // ---- State and the URL fragment ----

  var state = { sort: "num", dir: "asc", find: "", f: -1, depth: 1 };

  function readFragment() {
    var text = location.hash.replace(/^#/, "");
    var single = /^f-(\d+)$/.exec(text);
    if (single) {
      state.f = Number(single[1]);
      return true;  // the rest of the view stays; the fragment is written out whole
    }
    var next = { sort: "num", dir: "asc", find: "", f: -1, depth: 1 };
    text.split("&").forEach(function (field) {
      var eq = field.indexOf("=");
      if (eq < 0) return;
      var key = field.slice(0, eq);
      var value;
      try { value = decodeURIComponent(field.slice(eq + 1).replace(/\+/g, " ")); } catch (e) { return; }
      if (key === "sort") {
        var m = /^([a-z_]+)-(asc|desc)$/.exec(value);
        if (m && column(m[1])) { next.sort = m[1]; next.dir = m[2]; }
      } else if (key === "find") {
        next.find = value;
      } else if (key === "f" && /^\d+$/.test(value)) {
        next.f = Number(value);
      } else if (key === "depth" && (value === "1" || value === "2")) {
        next.depth = Number(value);
      }
    });
    state = next;
    return false;
  }

  function fragment(s) {
    var parts = [];
    if (s.sort !== "num" || s.dir !== "asc") parts.push("sort=" + s.sort + "-" + s.dir);
    if (s.find) parts.push("find=" + encodeURIComponent(s.find));
    if (s.f >= 0) parts.push("f=" + s.f);
    if (s.depth !== 1) parts.push("depth=" + s.depth);
    return parts.join("&");
  }
  function writeFragment() {
    var text = fragment(state);
    history.replaceState(null, "", text ? "#" + text : location.pathname + location.search);
  }
  // A link to function f within the current view.
  function link(f, text) {
    return '<a href="#f-' + f + '" data-num="' + f + '" title="' + esc(F.name[f]) + '">' + esc(text) + "</a>";
  }

  // ---- The header ----

  function largest(values) {
    var best = -1;
    for (var i = 0; i < count; ++i) if (best < 0 || values[i] > values[best]) best = i;
    return best;
  }
  function fact(label, value, id) {
    return '<li' + (id ? ' id="' + id + '"' : "") + '><span class="label">' + esc(label) + '</span><span class="value">' +
           value + "</span></li>";
  }
  function drawHeader() {
    var input = data.input || { path: data.listing };
    var facts = "";
    Object.keys(input).forEach(function (key) {
      if (key === "path") return;  // the page's heading
      var value = input[key];
      if (value === null || typeof value === "object") return;
      facts += fact(key.replace(/_/g, " "), esc(value), "input-" + key);
    });
    var totals = fact("functions", count, "total-functions") + fact("calls", edges.target.length, "total-calls");
    var stats = data.stats || {};
    if (stats.average_size !== undefined) totals += fact("average size", stats.average_size);
    if (stats.max_size !== undefined) totals += fact("largest size", stats.max_size);
    var records = "";
    [["stack", "largest stack", "largest-stack"], ["frame", "largest frame", "largest-frame"],
     ["chain_stack", "largest chain", "largest-chain"]].forEach(function (r) {
      if (!F[r[0]] || count === 0) return;
      var f = largest(F[r[0]]);
      records += fact(r[1], F[r[0]][f] + " in " + link(f, shownName(f)), r[2]);
    });
    var marks = "";
    MARKS.forEach(function (m) {
      var n = 0;
      for (var i = 0; i < count; ++i) n += F[m[0]][i] ? 1 : 0;
      marks += fact(m[1], n, "count-" + m[0]);
    });
    document.title = "Tamberlisk: " + (input.path || data.listing);
    document.getElementById("summary").innerHTML =
        "<h1>" + esc(input.path || data.listing) + "</h1>" +
        '<ul class="facts">' + facts + "</ul>" + '<ul class="facts">' + totals + "</ul>" +
        '<ul class="facts">' + records + "</ul>" + '<ul class="facts">' + marks + "</ul>";
  }

  // ---- The table ----

  var order = null;      // the functions in the current order
  var orderKey = "";     // the sort it was made for
  var shown = null;      // the rows of the current order that the filter keeps
  var shownFind = null;
  var haystack = null;   // per function, the lower-case texts the filter looks in

  function sortedOrder() {
    var key = state.sort + "-" + state.dir;
    if (order && orderKey === key) return order;
    var c = column(state.sort);
    var list = new Array(count);
    var values = new Array(count);
    for (var i = 0; i < count; ++i) { list[i] = i; values[i] = c.value(i); }
    var sign = state.dir === "asc" ? 1 : -1;
    // Equal values keep table order in both directions.
    if (c.kind === "text") {
      list.sort(function (a, b) {
        var x = values[a], y = values[b];
        return x < y ? -sign : x > y ? sign : a - b;
      });
    } else if (state.sort !== "num") {
      list.sort(function (a, b) { return (values[a] - values[b]) * sign || a - b; });
    } else if (sign < 0) {
      list.reverse();
    }
    order = list;
    orderKey = key;
    shown = null;
    return order;
  }

  // The texts a name is found by, as the window's search finds it: the whole
  // name (which holds the name without its @VERSION or @@VERSION suffix), the
  // aliases at the same address and the demangled name; ASCII case is ignored.
  function asciiLower(text) { return text.replace(/[A-Z]+/g, function (s) { return s.toLowerCase(); }); }
  function buildHaystack() {
    haystack = new Array(count);
    for (var i = 0; i < count; ++i) {
      var text = F.name[i];
      if (F.aliases && F.aliases[i]) text += "\n" + F.aliases[i].join("\n");
      if (F.demangled && F.demangled[i]) text += "\n" + F.demangled[i];
      haystack[i] = asciiLower(text);
    }
  }
  function shownRows() {
    var list = sortedOrder();
    if (shown && shownFind === state.find) return shown;
    shownFind = state.find;
    var needle = asciiLower(state.find);
    if (!needle) {
      shown = list;
    } else {
      if (!haystack) buildHaystack();
      shown = list.filter(function (i) { return haystack[i].indexOf(needle) >= 0; });
    }
    return shown;
  }

  var rowsBox, spacer;
  function drawHead() {
    var html = "";
    COLUMNS.forEach(function (c) {
      var sort = state.sort === c.key ? (state.dir === "asc" ? "ascending" : "descending") : "none";
      html += '<button type="button" class="' + (c.kind === "num" ? "num" : "") + '" data-sort="' + c.key +
              '" aria-sort="' + sort + '">' + c.label + "</button>";
    });
    document.getElementById("head").innerHTML = html;
  }
  function cell(c, i) {
    if (c.kind === "marks") return '<span class="cell" data-col="marks">' + badges(i, true) + "</span>";
    var value = c.value(i);
    if (c.key === "name") return '<span class="cell" data-col="name" title="' + esc(F.name[i]) + '">' + esc(shownName(i)) + "</span>";
    return '<span class="cell ' + c.kind + '" data-col="' + c.key + '">' + (c.kind === "hex" ? hex(value) : value) + "</span>";
  }
  function drawRows() {
    var rows = shownRows();
    spacer.style.height = rows.length * ROW + "px";
    var first = Math.max(0, Math.floor(rowsBox.scrollTop / ROW) - OVERSCAN);
    var last = Math.min(rows.length, Math.ceil((rowsBox.scrollTop + rowsBox.clientHeight) / ROW) + OVERSCAN);
    var html = "";
    for (var r = first; r < last; ++r) {
      var i = rows[r];
      html += '<a class="row grid' + (i === state.f ? " chosen" : "") + '" href="#f-' + i + '" data-num="' + i +
              '" style="top:' + r * ROW + 'px">';
      for (var k = 0; k < COLUMNS.length; ++k) html += cell(COLUMNS[k], i);
      html += "</a>";
    }
    spacer.innerHTML = html;
    var total = count === 1 ? "1 function" : count + " functions";
    document.getElementById("count").textContent =
        state.find ? rows.length + " of " + total + " match" : total;
  }
  var drawPending = false;
  function drawRowsSoon() {
    if (drawPending) return;
    drawPending = true;
    requestAnimationFrame(function () { drawPending = false; drawRows(); });
  }

  // ---- One function ----

  function linkList(id, list) {
    if (!list.length) return '<p id="' + id + '" class="none">none</p>';
    list.sort(function (a, b) { return b[1] - a[1] || a[0] - b[0]; });
    var html = '<ol class="links" id="' + id + '">';
    list.slice(0, LIST_LIMIT).forEach(function (entry) {
      html += "<li>" + link(entry[0], shownName(entry[0])) + '<span class="count">\u00d7' + entry[1] + "</span></li>";
    });
    html += "</ol>";
    if (list.length > LIST_LIMIT) html += '<p class="more">\u2026 and ' + (list.length - LIST_LIMIT) + " more</p>";
    return html;
  }
  // The steps as the JSON's worst_path: a function with its frame, one that goes
  // on by a tail call (its frame released, so not counted), or a cycle once, by id.
  var tails = null;
  function chainList(f) {
    if (!tails) {
      tails = new Set(data.chains.tail || []);
    }
    var cycleIds = data.chains.cycle || {};
    var html = '<ol class="links" id="chain">';
    chainPath(f).forEach(function (c) {
      var list = membersOf(c);
      if (list.length === 1) {
        var g = list[0];
        var tail = tails.has(c);
        html += '<li data-step="' + (tail ? "tail:" : "f:") + g + '">' + link(g, shownName(g)) +
                '<span class="count">' + (tail ? "tail call, frame released" : (F.frame || F.stack)[g]) +
                "</span></li>";
        return;
      }
      var id = cycleIds[c];
      var more = list.length > CYCLE_LIMIT ? ", \u2026 and " + (list.length - CYCLE_LIMIT) + " more" : "";
      html += '<li class="cycle" data-step="cycle:' + id + '" data-members="' + list.length + '">' +
              '<span class="count">#' + id + "</span> " +
              list.slice(0, CYCLE_LIMIT).map(function (m) { return link(m, shownName(m)); }).join(", ") + more + "</li>";
    });
    return html + "</ol>";
  }

  // The neighbourhood in columns by distance: callers to the left, callees to
  // the right, each function in one box only (a function that both calls f and
  // is called by it stands with the callees).
  function drawing(f, depth) {
    var place = new Map();
    place.set(f, 0);
    var columns = new Map();
    columns.set(0, [f]);
    function spread(neighbours, side) {
      var frontier = [f];
      for (var d = 1; d <= depth; ++d) {
        var next = [];
        frontier.forEach(function (g) {
          neighbours(g).forEach(function (entry) {
            var h = entry[0];
            if (place.has(h)) return;
            place.set(h, side * d);
            next.push(h);
          });
        });
        next.sort(function (a, b) { return a - b; });
        columns.set(side * d, next);
        frontier = next;
      }
    }
    spread(calleesOf, 1);
    spread(callersOf, -1);

    // Only the columns that hold a box take room.
    var left = 0, right = 0;
    while (left > -depth && (columns.get(left - 1) || []).length) --left;
    while (right < depth && (columns.get(right + 1) || []).length) ++right;
    var BOX_W = 200, BOX_H = 22, GAP = 6, COL_W = 250, PAD = 10;
    var tallest = 1;
    columns.forEach(function (list) { tallest = Math.max(tallest, Math.min(list.length, COLUMN_LIMIT + 1)); });
    var height = tallest * (BOX_H + GAP) + 2 * PAD;
    var width = (right - left + 1) * COL_W + 2 * PAD;
    var at = new Map();
    var boxes = "", more = "";
    for (var col = left; col <= right; ++col) {
      var list = columns.get(col) || [];
      var drawn = Math.min(list.length, COLUMN_LIMIT);
      var slots = drawn + (list.length > drawn ? 1 : 0);
      var top = PAD + (tallest - slots) * (BOX_H + GAP) / 2;
      var x = PAD + (col - left) * COL_W + (COL_W - BOX_W) / 2;
      for (var k = 0; k < drawn; ++k) {
        var g = list[k];
        var y = top + k * (BOX_H + GAP);
        at.set(g, [x, y]);
        var name = shownName(g);
        var label = name.length > 26 ? name.slice(0, 25) + "\u2026" : name;
        boxes += '<g class="node' + (g === f ? " center" : "") + '" data-num="' + g + '"><a href="#f-' + g + '">' +
                 "<title>" + esc(name) + "</title>" +
                 '<rect x="' + x + '" y="' + y + '" width="' + BOX_W + '" height="' + BOX_H + '" rx="4"></rect>' +
                 '<text x="' + (x + 6) + '" y="' + (y + 15) + '">' + esc(label) + "</text></a></g>";
      }
      if (list.length > drawn) {
        more += '<text class="more" x="' + (x + 6) + '" y="' + (top + drawn * (BOX_H + GAP) + 15) + '">\u2026 and ' +
                (list.length - drawn) + " more</text>";
      }
    }
    // The calls between boxes of neighbouring columns, from the caller's right edge.
    var lines = "";
    at.forEach(function (from, g) {
      calleesOf(g).forEach(function (entry) {
        var to = at.get(entry[0]);
        if (!to || Math.abs(place.get(entry[0]) - place.get(g)) !== 1) return;
        var forward = place.get(entry[0]) > place.get(g);
        var x1 = forward ? from[0] + BOX_W : from[0], x2 = forward ? to[0] : to[0] + BOX_W;
        var y1 = from[1] + BOX_H / 2, y2 = to[1] + BOX_H / 2, mid = (x1 + x2) / 2;
        lines += '<path class="edge" marker-end="url(#arrow)" d="M' + x1 + " " + y1 + " C" + mid + " " + y1 + " " +
                 mid + " " + y2 + " " + x2 + " " + y2 + '"></path>';
      });
    });
    return '<svg width="' + width + '" height="' + height + '" viewBox="0 0 ' +
           width + " " + height + '"><defs><marker id="arrow" viewBox="0 0 8 8" refX="8" refY="4" markerWidth="7" ' +
           'markerHeight="7" orient="auto"><path d="M0 0 L8 4 L0 8 z" fill="#9aa6b8"></path></marker></defs>' + lines +
           boxes + more + "</svg>";
  }

  function drawDetail() {
    var box = document.getElementById("detail");
    var f = state.f;
    rowsBox.classList.toggle("with-detail", f >= 0);
    if (f < 0) {
      box.hidden = true;
      box.removeAttribute("data-num");
      box.innerHTML = "";
      return;
    }
    box.hidden = false;
    if (f >= count) {
      box.removeAttribute("data-num");
      box.innerHTML = "<p>There is no function " + f + ".</p>";
      return;
    }
    box.id = "detail";
    box.setAttribute("data-num", f);
    var figures = "";
    COLUMNS.forEach(function (c) {
      if (c.key === "name" || c.key === "marks") return;
      figures += fact(c.label.toLowerCase() === "#" ? "number" : c.label.toLowerCase(),
                      c.kind === "hex" ? hex(c.value(f)) : c.value(f));
    });
    var names = "";
    if (F.demangled && F.demangled[f]) names += fact("symbol", "<code>" + esc(F.name[f]) + "</code>");
    if (F.aliases && F.aliases[f] && F.aliases[f].length) {
      names += fact("aliases", F.aliases[f].map(function (a) { return "<code>" + esc(a) + "</code>"; }).join(", "));
    }
    var depth = state.depth;
    box.innerHTML =
        '<a class="close" href="#" id="close">close</a>' +
        '<h2 id="f-' + f + '">' + esc(shownName(f)) + " " + badges(f) + "</h2>" +
        (names ? '<ul class="facts">' + names + "</ul>" : "") +
        '<ul class="facts">' + figures + "</ul>" +
        '<div class="columns"><div><h3>Callers</h3>' + linkList("callers", callersOf(f)) + "</div>" +
        "<div><h3>Callees</h3>" + linkList("callees", calleesOf(f)) + "</div>" +
        "<div><h3>Deepest chain</h3>" + chainList(f) + "</div></div>" +
        "<h3>Call neighbourhood <button type=\"button\" id=\"depth\" data-depth=\"" + depth + "\">" +
        (depth === 1 ? "Show two calls away" : "Show one call away") + "</button></h3>" +
        '<div id="neighbourhood">' + drawing(f, depth) + "</div>";
  }

  // ---- Putting it together ----

  function draw() {
    drawHead();
    var find = document.getElementById("find");
    if (find.value !== state.find) find.value = state.find;
    drawDetail();
    drawRows();
  }

  function start() {
    document.body.insertAdjacentHTML("beforeend",
        '<header id="summary"></header><section id="detail" hidden></section>' +
        '<div id="controls"><input id="find" type="search" placeholder="Find a function by name" ' +
        'aria-label="Find a function by name" autocomplete="off"><span id="count"></span></div>' +
        '<div id="table"><div id="head" class="grid"></div><div id="rows"><div id="spacer"></div></div></div>');
    var widths = COLUMNS.map(function (c) {
      return c.key === "name" ? "minmax(220px, 1fr)" : c.key === "marks" ? "minmax(100px, 190px)" :
             c.key === "address" ? "92px" : c.key === "num" ? "56px" : "72px";
    });
    document.documentElement.style.setProperty("--columns", widths.join(" "));
    rowsBox = document.getElementById("rows");
    spacer = document.getElementById("spacer");
    drawHeader();

    if (readFragment()) writeFragment();
    draw();
    document.body.classList.remove("loading");
    document.body.setAttribute("data-shown-ms", String(Math.round(performance.now())));

    rowsBox.addEventListener("scroll", drawRowsSoon);
    window.addEventListener("resize", drawRowsSoon);
    window.addEventListener("hashchange", function () {
      var sort = state.sort + state.dir, find = state.find;
      if (readFragment()) writeFragment();
      if (state.sort + state.dir !== sort || state.find !== find) rowsBox.scrollTop = 0;
      draw();
      if (state.f >= 0) document.getElementById("detail").scrollIntoView({ block: "start" });
    });
    document.getElementById("head").addEventListener("click", function (event) {
      var button = event.target.closest("button[data-sort]");
      if (!button) return;
      var c = column(button.getAttribute("data-sort"));
      if (state.sort === c.key) {
        state.dir = state.dir === "asc" ? "desc" : "asc";
      } else {
        state.sort = c.key;
        state.dir = c.first;
      }
      writeFragment();
      rowsBox.scrollTop = 0;
      draw();
    });
    var typing = 0;
    document.getElementById("find").addEventListener("input", function (event) {
      clearTimeout(typing);
      var value = event.target.value;
      typing = setTimeout(function () {
        state.find = value;
        writeFragment();
        rowsBox.scrollTop = 0;
        drawRows();
      }, 120);
    });
    document.getElementById("detail").addEventListener("click", function (event) {
      if (event.target.id === "depth") {
        state.depth = state.depth === 1 ? 2 : 1;
        writeFragment();
        drawDetail();
      } else if (event.target.id === "close") {
        event.preventDefault();
        state.f = -1;
        writeFragment();
        draw();
      }
    });
  }

  start();
})();
