"""The page in a real browser for the web tests and the benchmark: Debian's headless Chromium
driven by its ChromeDriver over the WebDriver protocol (plain HTTP and JSON on loopback), and the
page served by a static server of Python's own on a free loopback port. Nothing is downloaded:
both programs come from Debian's packages. Everything started here is stopped by close(), also
when a test fails (use the objects in a `with` block).
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
    }

    def log_message(self, *args):
        pass


class PageServer:
    """Serves `folder` on 127.0.0.1 from a thread of this process."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.port, query)

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class WebDriverError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with a fresh profile, through ChromeDriver."""

    def __init__(self, width=1366, height=768, log_dir=None):
        self.profile = tempfile.mkdtemp(prefix="halma-web-chromium-")
        self.port = free_port()
        log_path = os.path.join(log_dir or self.profile, "chromedriver.log")
        self.driver_log = open(log_path, "w")
        self.driver = subprocess.Popen(
            [CHROMEDRIVER, "--port=%d" % self.port, "--allowed-ips=127.0.0.1"],
            stdout=self.driver_log, stderr=subprocess.STDOUT)
        self.base = "http://127.0.0.1:%d" % self.port
        self.session = None
        try:
            self._wait_for_driver()
            args = ["--headless=new", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-default-apps", "--mute-audio",
                    "--autoplay-policy=user-gesture-required",
                    "--user-data-dir=" + os.path.join(self.profile, "user-data"),
                    "--window-size=%d,%d" % (width, height)]
            # Chromium's sandbox cannot run as root (CI runs as root); elsewhere it stays on.
            if os.geteuid() == 0:
                args.append("--no-sandbox")
            caps = {"capabilities": {"alwaysMatch": {
                "browserName": "chrome",
                "goog:chromeOptions": {"binary": CHROMIUM, "args": args},
                "timeouts": {"script": 600000, "pageLoad": 60000},
            }}}
            answer = self._call("POST", "/session", caps)
            self.session = answer["sessionId"]
            self.set_viewport(width, height)
        except Exception:
            self.close()
            raise

    def set_viewport(self, width, height):
        """Sizes the window so that the page sees exactly width x height CSS pixels."""
        for _ in range(3):
            inner = self.run("return [innerWidth, innerHeight, outerWidth, outerHeight]")
            if inner[:2] == [width, height]:
                return
            self._session("POST", "/window/rect", {
                "width": inner[2] + width - inner[0], "height": inner[3] + height - inner[1]})
        raise WebDriverError("the window does not take a %dx%d page" % (width, height))

    def _wait_for_driver(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            if self.driver.poll() is not None:
                raise WebDriverError("chromedriver exited with %s" % self.driver.returncode)
            try:
                self._call("GET", "/status")
                return
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.05)
        raise WebDriverError("chromedriver did not answer")

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=700) as response:
                answer = json.loads(response.read().decode())
        except urllib.error.HTTPError as error:
            answer = json.loads(error.read().decode() or "{}")
            value = answer.get("value", {})
            raise WebDriverError("%s: %s" % (value.get("error"), value.get("message", "")[:2000]))
        return answer.get("value", answer) if path != "/session" else answer["value"]

    def _session(self, method, path, body=None):
        return self._call(method, "/session/%s%s" % (self.session, path), body)

    def open(self, url):
        self._session("POST", "/url", {"url": url})

    def run(self, script, *args):
        """Runs `script` (a function body) in the page and answers what it returns."""
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        """Runs `script`, whose last argument is the callback to call with the answer."""
        return self._session("POST", "/execute/async", {"script": script, "args": list(args)})

    def screenshot(self, path):
        png = base64.b64decode(self._session("GET", "/screenshot"))
        with open(path, "wb") as out:
            out.write(png)
        return png

    def close(self):
        try:
            if self.session:
                self._call("DELETE", "/session/" + self.session)
        except Exception:
            pass
        self.session = None
        if self.driver.poll() is None:
            self.driver.terminate()
            try:
                self.driver.wait(10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
                self.driver.wait()
        self.driver_log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    """The game's page in a browser, on the virtual clock: the driver's commands as the desktop's
    scripts have them (wait, tap, wait-node, wait-screen, expect-screen, expect-node, key back);
    the desktop's other commands are the test's own business."""

    def __init__(self, browser, url):
        self.browser = browser
        browser.open(url)
        ok = browser.run_async(
            "const done = arguments[arguments.length - 1];"
            "const wait = () => window.halmaPage ? halmaPage.ready.then(done, (e) => done(String(e)))"
            "                                    : setTimeout(wait, 20);"
            "wait();")
        if ok is not True:
            raise AssertionError("the page did not start: %s\n%s" % (ok, self.log()))

    def js(self, expression, *args):
        return self.browser.run("return " + expression + ";", *args)

    def wait(self, seconds):
        self.js("halmaPage.advance(arguments[0])", seconds)

    def tap(self, x, y):
        self.js("halmaPage.tap(arguments[0], arguments[1])", x, y)

    def screen(self):
        return self.js("halmaPage.screen()")

    def wait_node(self, name, seconds):
        # In slices, so that no one call into the page runs for long.
        left = seconds
        while left > 0:
            if self.js("halmaPage.waitNode(arguments[0], arguments[1])", name, min(left, 60)):
                return
            left -= 60
        raise AssertionError("no node %s on %s after %s s" % (name, self.screen(), seconds))

    def wait_screen(self, name, seconds):
        if not self.js("halmaPage.waitScreen(arguments[0], arguments[1])", name, seconds):
            raise AssertionError("the screen is %s, not %s, after %s s" % (self.screen(), name, seconds))

    def expect_screen(self, name):
        shown = self.screen()
        if shown != name:
            raise AssertionError("the screen is %s, not %s" % (shown, name))

    def board(self):
        return self.js("halmaPage.boardReport()")

    def log(self):
        lines = self.js("window.halmaPage && halmaPage.logLines ? halmaPage.logLines : []")
        return "\n".join(lines[-60:])

    def play(self, script):
        """Runs the desktop script commands that a page understands, one a line."""
        for number, line in enumerate(script.strip().splitlines(), 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            command, rest = words[0], words[1:]
            try:
                if command == "wait":
                    self.wait(float(rest[0]))
                elif command == "tap":
                    self.tap(float(rest[0]), float(rest[1]))
                elif command == "wait-node":
                    self.wait_node(rest[0], float(rest[1]))
                elif command == "wait-screen":
                    self.wait_screen(rest[0], float(rest[1]))
                elif command == "expect-screen":
                    self.expect_screen(rest[0])
                elif command == "expect-node":
                    if not self.js("halmaPage.hasNode(arguments[0])", rest[0]):
                        raise AssertionError("no node %s on %s" % (rest[0], self.screen()))
                elif command == "key" and rest == ["back"]:
                    self.js("halmaPage.back()")
                elif command == "screenshot":
                    self.browser.screenshot(rest[0])
                elif command == "quit":
                    return
                else:
                    raise AssertionError("the page does not know %s" % command)
            except AssertionError as error:
                raise AssertionError("line %d (%s): %s\n%s" % (number, line, error, self.log()))


def read_png(data):
    """(width, height, RGBA bytes) of an 8-bit RGB or RGBA PNG that is not interlaced (what
    Chromium's screenshots and halma's screenshots are)."""
    import struct
    import zlib
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("a PNG of a kind this reader does not take")
        elif kind == b"IDAT":
            idat += chunk
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(height * stride)
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        out[y * stride:(y + 1) * stride] = line
        previous = line
    if channels == 3:
        rgba = bytearray(width * height * 4)
        rgba[0::4], rgba[1::4], rgba[2::4] = out[0::3], out[1::3], out[2::3]
        rgba[3::4] = b"\xff" * (width * height)
        out = rgba
    return width, height, bytes(out)
