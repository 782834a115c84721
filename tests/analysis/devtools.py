"""A small driver for a headless Chromium through the DevTools protocol.

The browser is started with --remote-debugging-pipe: it reads the protocol's
JSON messages, each ended by a NUL byte, from its file descriptor 3 and writes
its own to descriptor 4, so no socket is opened. Only the standard library is
used. Every console message and uncaught exception of a page is kept in
Page.problems.
"""
import fcntl, json, os, select, shutil, subprocess, tempfile, time

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync"]


class Browser:
    def __init__(self, work, width=1280, height=1000):
        self.profile = tempfile.mkdtemp(prefix="profile-", dir=work)
        # The browser's ends are moved above 4 first, so that placing them on 3 and 4
        # in the child never overwrites the other one.
        to_browser, self._out = os.pipe()
        self._in, from_browser = os.pipe()
        for name in ("to_browser", "from_browser"):
            fd = locals()[name]
            high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
            os.close(fd)
            if name == "to_browser":
                to_browser = high
            else:
                from_browser = high

        def descriptors():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        # Chromium ignores a page's navigations beyond 200 in 10 s (its flooding
        # protection); a test that opens function after function makes more.
        command = ["chromium", *FLAGS, "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
                   "--disable-ipc-flooding-protection",
                   "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(command, preexec_fn=descriptors, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=True,
                                        pass_fds=(3, 4))
        os.close(to_browser)
        os.close(from_browser)
        self._buffer = b""
        self._next = 0
        self._events = []

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._out)
        os.close(self._in)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self, timeout):
        """The next message from the browser."""
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._in], [], [], left)[0]:
                raise TimeoutError("no answer from the browser")
            block = os.read(self._in, 1 << 20)
            if not block:
                raise EOFError("the browser ended")
            self._buffer += block
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, session=None, timeout=60, **params):
        """Sends a command and gives its result; events that arrive meanwhile are kept."""
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._out, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read(timeout)
            if answer.get("id") == self._next:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self._events.append(answer)

    def events(self, session):
        kept = [e for e in self._events if e.get("sessionId") == session]
        self._events = [e for e in self._events if e.get("sessionId") != session]
        return kept

    def open(self, url):
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        session = self.send("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        page = Page(self, session)
        self.send("Runtime.enable", session)
        self.send("Page.enable", session)
        page.go(url)
        return page


class Page:
    def __init__(self, browser, session):
        self.browser, self.session, self.problems = browser, session, []

    def _collect(self):
        for event in self.browser.events(self.session):
            method = event.get("method")
            if method == "Runtime.consoleAPICalled":
                self.problems.append("console.%s: %s" % (event["params"]["type"], " ".join(
                    str(a.get("value", a.get("description"))) for a in event["params"]["args"])))
            elif method == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                self.problems.append("exception: %s" % details.get("exception", {}).get("description",
                                                                                        details.get("text")))

    def go(self, url):
        self.browser.send("Page.navigate", self.session, url=url)
        self.wait_for("document.readyState === 'complete' && !document.body.classList.contains('loading')")

    def eval(self, expression):
        """The value of a JavaScript expression in the page (a promise is awaited)."""
        result = self.browser.send("Runtime.evaluate", self.session, expression=expression, returnByValue=True,
                                   awaitPromise=True)
        self._collect()
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, condition, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.eval("Boolean(%s)" % condition):
                    return
            except RuntimeError:
                pass  # the document is being replaced
            if time.monotonic() > deadline:
                raise TimeoutError("the page never met: " + condition)
            time.sleep(0.05)

    def frames(self, n=2):
        """Waits until the page has drawn n more frames."""
        self.eval("new Promise(function (done) { var left = %d; (function next() { if (left-- <= 0) done(); "
                  "else requestAnimationFrame(next); })(); })" % n)
