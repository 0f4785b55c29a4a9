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

# A script's way from the splash to the player selection: play, then New game.
TO_PLAYER_SELECTION = """
wait 7.75
expect-screen SceneMenu
wait-node buttonPlay 1
tap 683 288
wait 1.5
tap 448 407
wait 1.5
expect-screen ScenePlayerSelects
"""
MOSQUITTO = shutil.which("mosquitto") or "/usr/sbin/mosquitto"
MOSQUITTO_PASSWD = shutil.which("mosquitto_passwd") or "/usr/bin/mosquitto_passwd"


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
        self.browser = None
        self.browser_log = None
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
            # Chromium is started here and ChromeDriver attached to it by address: a driver that
            # starts the browser itself reaches it by the name "localhost", which a minimal
            # machine without /etc/hosts cannot resolve.
            self.browser_log = open(os.path.join(log_dir or self.profile, "chromium.log"), "w")
            self.browser = subprocess.Popen(
                [CHROMIUM] + args + ["--remote-debugging-address=127.0.0.1",
                                     "--remote-debugging-port=0", "about:blank"],
                stdout=self.browser_log, stderr=subprocess.STDOUT)
            debugger = self._wait_for_browser()
            caps = {"capabilities": {"alwaysMatch": {
                "browserName": "chrome",
                "goog:chromeOptions": {"debuggerAddress": debugger},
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

    def _wait_for_browser(self):
        """The address of the browser's DevTools, once it has written its port."""
        active = os.path.join(self.profile, "user-data", "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.browser.poll() is not None:
                raise WebDriverError("chromium exited with %s" % self.browser.returncode)
            try:
                with open(active) as lines:
                    port = lines.readline().strip()
                if port.isdigit():
                    return "127.0.0.1:" + port
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise WebDriverError("chromium did not open its DevTools port")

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

    def before_every_page(self, source):
        """Runs `source` in every page this browser opens from now on, before the page's own
        scripts (through ChromeDriver's DevTools command)."""
        self._session("POST", "/goog/cdp/execute", {
            "cmd": "Page.addScriptToEvaluateOnNewDocument", "params": {"source": source}})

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
        for process in (self.browser, self.driver):
            if process is None or process.poll() is not None:
                continue
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.browser_log:
            self.browser_log.close()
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

    def __init__(self, browser, url, speed=0):
        """speed > 0 paces the virtual clock to that many game seconds a wall-clock second
        (for rooms, whose devices must keep in step); 0 runs it as fast as it goes."""
        self.browser = browser
        self.speed = speed
        self.started = time.monotonic()
        self.game_time = 0.0
        browser.open(url)
        ok = browser.run_async(
            "const done = arguments[arguments.length - 1];"
            "const wait = () => window.halmaPage ? halmaPage.ready.then(done, (e) => done(String(e)))"
            "                                    : setTimeout(wait, 20);"
            "wait();")
        if ok is not True:
            raise AssertionError("the page did not start: %s\n%s" % (ok, self.log()))
        self.started = time.monotonic()

    def js(self, expression, *args):
        return self.browser.run("return " + expression + ";", *args)

    SLICE = 0.25  # game seconds a paced call advances at most

    def pace(self, seconds):
        """Keeps game time from running ahead of the wall clock times the speed."""
        self.game_time += seconds
        ahead = self.game_time / self.speed - (time.monotonic() - self.started)
        if ahead > 0:
            time.sleep(ahead)

    def wait(self, seconds):
        if not self.speed:
            self.js("halmaPage.advance(arguments[0])", seconds)
            return
        left = seconds
        while left > 1e-9:
            step = min(left, self.SLICE)
            self.js("halmaPage.advance(arguments[0])", step)
            self.pace(step)
            left -= step

    def tap(self, x, y):
        self.js("halmaPage.tap(arguments[0], arguments[1])", x, y)
        if self.speed:
            self.pace(1 / 60)

    def screen(self):
        return self.js("halmaPage.screen()")

    def wait_until(self, query, name, seconds):
        # In slices, so that no one call into the page runs for long (and paced when asked).
        piece = self.SLICE if self.speed else 60
        left = seconds
        while left > 0:
            step = min(left, piece)
            if self.js("halmaPage.%s(arguments[0], arguments[1])" % query, name, step):
                return True
            if self.speed:
                self.pace(step)
            left -= step
        return False

    def wait_node(self, name, seconds):
        if not self.wait_until("waitNode", name, seconds):
            raise AssertionError("no node %s on %s after %s s" % (name, self.screen(), seconds))

    def wait_screen(self, name, seconds):
        if not self.wait_until("waitScreen", name, seconds):
            raise AssertionError("the screen is %s, not %s, after %s s" % (self.screen(), name, seconds))

    def expect_screen(self, name):
        shown = self.screen()
        if shown != name:
            raise AssertionError("the screen is %s, not %s" % (shown, name))

    def type_keys(self, text):
        keys = []
        for key in text:
            keys += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self.browser._session("POST", "/actions", {"actions": [
            {"type": "key", "id": "keyboard", "actions": keys}]})
        self.browser._session("DELETE", "/actions")

    def board(self):
        return self.js("halmaPage.boardReport()")

    def log(self, lines=60):
        """The page's last log lines."""
        kept = self.js("window.halmaPage && halmaPage.logLines ? halmaPage.logLines : []")
        return "\n".join(kept[-lines:])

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
                elif command == "text":
                    # Typed on the browser's keyboard, key by key, as a person types.
                    self.type_keys(line.split(None, 1)[1].strip())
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


class Mosquitto:
    """A real mosquitto with the shipped configuration (desktop/nearby-mqtt/broker) on free
    loopback ports, its plain and its WebSockets listener, with the given accounts. Stopped by
    close(); it dies with this process too (it is told to on its parent's death)."""

    def __init__(self, config_dir, accounts):
        import ctypes
        import signal
        self.folder = tempfile.mkdtemp(prefix="halma-web-broker-")
        os.chmod(self.folder, 0o755)  # readable by the mosquitto user a root broker turns into
        passwords = os.path.join(self.folder, "passwords")
        first = True
        for user, password in accounts:
            subprocess.run([MOSQUITTO_PASSWD, "-b"] + (["-c"] if first else []) +
                           [passwords, user, password], check=True, capture_output=True)
            first = False
        os.chmod(passwords, 0o644)
        # The shipped ACL is copied beside the passwords: the clone may sit in a folder only its
        # owner can enter (root's home), which the mosquitto user cannot read.
        acl = os.path.join(self.folder, "acl")
        shutil.copyfile(os.path.join(config_dir, "acl"), acl)
        os.chmod(acl, 0o644)
        self.port, self.ws_port = free_port(), free_port()
        while self.ws_port == self.port:
            self.ws_port = free_port()
        lines = []
        with open(os.path.join(config_dir, "mosquitto.conf")) as f:
            for line in f.read().splitlines():
                if line == "listener 1883":
                    line = "listener %d 127.0.0.1" % self.port
                elif line == "listener 9001":
                    line = "listener %d 127.0.0.1" % self.ws_port
                elif line == "password_file passwords":
                    line = "password_file " + passwords
                elif line == "acl_file acl":
                    line = "acl_file " + acl
                lines.append(line)
        config = os.path.join(self.folder, "mosquitto.conf")
        with open(config, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.log_path = os.path.join(self.folder, "broker.log")
        self.log_file = open(self.log_path, "w")
        libc = ctypes.CDLL(None, use_errno=True)

        def die_with_parent():
            libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG

        self.process = subprocess.Popen([MOSQUITTO, "-c", config], stdout=self.log_file,
                                        stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("mosquitto did not start:\n" + self.log())
            if all(self._accepts(p) for p in (self.port, self.ws_port)):
                return
            time.sleep(0.02)
        self.close()
        raise RuntimeError("mosquitto did not listen:\n" + self.log())

    @staticmethod
    def _accepts(port):
        with socket.socket() as s:
            s.settimeout(0.2)
            return s.connect_ex(("127.0.0.1", port)) == 0

    def address(self):
        return "mqtt://127.0.0.1:%d" % self.port

    def connect_over_websocket(self, client_id, user, password):
        """One MQTT 3.1.1 CONNECT on the WebSockets listener, as a browser sends it; answers the
        CONNACK's return code (0: accepted)."""
        import struct
        with socket.create_connection(("127.0.0.1", self.ws_port), timeout=5) as s:
            key = base64.b64encode(os.urandom(16)).decode()
            s.sendall(("GET /mqtt HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                       "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\n"
                       "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: mqtt\r\n\r\n" % key).encode())
            answer = b""
            while b"\r\n\r\n" not in answer:
                answer += s.recv(4096)
            if b" 101 " not in answer.split(b"\r\n")[0]:
                raise RuntimeError("no WebSocket: %r" % answer[:200])
            rest = answer.split(b"\r\n\r\n", 1)[1]

            def text(t):
                return struct.pack(">H", len(t)) + t.encode()
            body = (text("MQTT") + bytes([4, 0xC0]) + struct.pack(">H", 30) + text(client_id) +
                    text(user) + text(password))
            packet = bytes([0x10, len(body)]) + body
            mask = os.urandom(4)
            frame = bytes([0x82, 0x80 | len(packet)]) + mask + bytes(
                b ^ mask[i % 4] for i, b in enumerate(packet))
            s.sendall(frame)
            while len(rest) < 6:
                rest += s.recv(4096)
            # An unmasked binary frame from the server holding CONNACK (0x20 0x02 flags code).
            return rest[5]

    def websocket(self):
        return "ws://127.0.0.1:%d" % self.ws_port

    def log(self):
        with open(self.log_path) as f:
            return f.read()[-4000:]

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log_file.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
