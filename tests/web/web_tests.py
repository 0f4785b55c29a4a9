"""The game's page in a real browser (Debian's headless Chromium), beside the desktop's halma:

  web_tests.py TEST PAGE_DIR HALMA OUT_DIR

  menu     the page loads and shows the menu: its canvas and a screenshot of the browser hold
           exactly the pixels halma draws for the same frame; the music starts at the first
           touch; turned to portrait, the picture is letterboxed; a browser without WebAssembly
           gets a message that says so
  offline  a script of taps sets up a game of two computers and plays it to the result: the
           board, its counters and ranks are what halma reports for the same script and seed
  overlay  the desktop's script that logs out with the "Log out" button drawn over the settings:
           the page shows the button with halma's pixels, and one tap logs out once
  room     a browser device and a desktop halma device play one room through a real mosquitto
           (the shipped configuration, the page on its WebSockets listener): the page asks for
           its account, creates the room with a name typed on the browser's keyboard, halma
           joins, and both play their seats by the stand-in player to the result and end with
           the same board
  reload   a game saved from the pause dialog (Escape closes the dialog on the way) is still
           there after the page is reloaded, and loads to the same board

Both sides run on a virtual clock of 1/60 s a frame with seed 11, so that they draw and play the
same frames. OUT_DIR keeps the screenshots and the reports.
"""

import base64
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webpage import (TO_PLAYER_SELECTION, Browser, Mosquitto, Page, PageServer,  # noqa: E402
                     read_png)

SEED = 11
WIDTH, HEIGHT = 1366, 768
QUERY = "?clock=virtual&seed=%d" % SEED

# From the splash to an offline game of two computers at opposite points (a seat's triangle
# tapped once is a computer, twice a person).
START_COMPUTERS = TO_PLAYER_SELECTION + """tap 683 663
wait 0.6
tap 683 106
wait 0.6
tap 683 384
wait 2
expect-screen ScenePlayOff
"""
PAUSE_BUTTON = (68, 700)
SAVE_BUTTON = (521, 372)
LOAD_GAME_BUTTON = (445, 303)
ESCAPE = "\ue00c"


def halma(exe, out_dir, name, script):
    """Runs the desktop's halma headless on `script` (the seed and size of the page) with a fresh
    profile that logs in to the Facebook stand-in with the page's name (a browser has no
    account's name to take)."""
    path = os.path.join(out_dir, name + ".script")
    with open(path, "w") as f:
        f.write(script)
    profile = os.path.join(out_dir, name + "-profile")
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    with open(os.path.join(profile, "settings.ini"), "w") as f:
        f.write("# halma-nuvi settings 1\ns desktop.facebook_first_name=Player\n")
    run = subprocess.run(
        [exe, "--headless", "--seed", str(SEED), "--size", "%dx%d" % (WIDTH, HEIGHT),
         "--profile", profile, "--script", path],
        capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise AssertionError("halma failed on %s: %s" % (name, run.stderr[-3000:]))


def canvas_pixels(page):
    text = page.js("""(() => {
        const c = document.getElementById('game');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = '';
        for (let i = 0; i < d.length; i += 32768)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 32768));
        return btoa(s);
    })()""")
    return base64.b64decode(text)


def differing_pixels(a, b):
    if len(a) != len(b):
        return max(len(a), len(b)) // 4
    return sum(1 for i in range(0, len(a), 4) if a[i:i + 3] != b[i:i + 3])


def expect_same_picture(shown, expected, what):
    """The same pixels, but for a few of text's edge that may be off by one or two (FreeType in
    the browser is built from the same source as the desktop's, with fewer of its options)."""
    assert len(shown) == len(expected), what + ": another size"
    off = [max(abs(shown[i + c] - expected[i + c]) for c in range(3))
           for i in range(0, len(expected), 4) if shown[i:i + 3] != expected[i:i + 3]]
    assert len(off) <= 50 and max(off, default=0) <= 2, \
        "%s: %d pixels differ from halma's, by up to %d" % (what, len(off), max(off, default=0))


def press(browser, key):
    browser._session("POST", "/actions", {"actions": [{
        "type": "key", "id": "keyboard",
        "actions": [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]}]})
    browser._session("DELETE", "/actions")


def click(browser, x, y):
    """A real click of the mouse at viewport pixel (x, y)."""
    browser._session("POST", "/actions", {"actions": [{
        "type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
        "actions": [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
                    {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}]})
    browser._session("DELETE", "/actions")


def test_menu(page_dir, exe, out_dir):
    halma(exe, out_dir, "menu", "wait 8\nscreenshot %s\nquit\n" % os.path.join(out_dir, "menu-halma.png"))
    with open(os.path.join(out_dir, "menu-halma.png"), "rb") as f:
        width, height, expected = read_png(f.read())
    assert (width, height) == (WIDTH, HEIGHT), (width, height)

    with PageServer(page_dir) as server, Browser(WIDTH, HEIGHT, out_dir) as browser:
        page = Page(browser, server.url(QUERY))
        assert page.js("halmaPage.surface()") == [WIDTH, HEIGHT], page.js("halmaPage.surface()")
        assert page.js("document.getElementById('loading').hidden") is True
        page.wait(8)
        page.expect_screen("SceneMenu")

        canvas = canvas_pixels(page)
        diff = differing_pixels(canvas, expected)
        assert diff == 0, "the canvas differs from halma's frame in %d pixels" % diff
        shot_width, shot_height, shot = read_png(
            browser.screenshot(os.path.join(out_dir, "menu-browser.png")))
        assert (shot_width, shot_height) == (WIDTH, HEIGHT), (shot_width, shot_height)
        colours = len({shot[i:i + 3] for i in range(0, len(shot), 4 * 97)})
        assert colours > 200, "the screenshot is nearly blank (%d colours)" % colours
        diff = differing_pixels(shot, expected)
        assert diff == 0, "the screenshot differs from halma's frame in %d pixels" % diff

        # Music waits for the first touch, as browsers require; a click on empty sky starts it.
        before = page.js("halmaPage.sound()")
        assert before["context"] == "none" and before["music"], before
        click(browser, 60, 60)
        page.wait(0.5)
        after = browser.run_async(
            "const done = arguments[0];"
            "const look = (n) => { const s = halmaPage.sound();"
            "  if (s.musicSounds || n === 0) done(s); else setTimeout(() => look(n - 1), 50); };"
            "look(100);")
        assert after["context"] == "running" and after["musicSounds"], after
        page.expect_screen("SceneMenu")

        # Turned to portrait: the surface follows the window and the picture is letterboxed,
        # black above and below, the game between.
        browser.set_viewport(600, 900)
        page.wait(0.5)
        assert page.js("halmaPage.surface()") == [600, 900], page.js("halmaPage.surface()")
        width, height, turned = read_png(browser.screenshot(os.path.join(out_dir, "menu-portrait.png")))
        assert (width, height) == (600, 900), (width, height)

        def row_colours(y):
            return {turned[(y * width + x) * 4:(y * width + x) * 4 + 3] for x in range(0, width, 7)}
        assert row_colours(5) == {b"\0\0\0"} and row_colours(height - 5) == {b"\0\0\0"}
        middle = set().union(*(row_colours(y) for y in range(height // 3, 2 * height // 3, 9)))
        assert len(middle) > 50, len(middle)

    with PageServer(page_dir) as server, Browser(WIDTH, HEIGHT, out_dir) as browser:
        browser.before_every_page("delete window.WebAssembly;")
        browser.open(server.url())
        shown = browser.run("const m = document.getElementById('message');"
                            "return [m.hidden, m.textContent, document.getElementById('loading').hidden];")
        assert shown[0] is False and "needs WebAssembly" in shown[1] and shown[2] is True, shown


def test_offline(page_dir, exe, out_dir):
    report = os.path.join(out_dir, "offline-halma.txt")
    halma(exe, out_dir, "offline",
          START_COMPUTERS + "wait-node result 3000\nsave-board %s\nquit\n" % report)
    with open(report) as f:
        expected = f.read()
    assert "rank 1" in expected and "rank 2" in expected, expected

    with PageServer(page_dir) as server, Browser(WIDTH, HEIGHT, out_dir) as browser:
        page = Page(browser, server.url(QUERY))
        page.play(START_COMPUTERS)
        page.wait_node("result", 3000)
        board = page.board()
        with open(os.path.join(out_dir, "offline-page.txt"), "w") as f:
            f.write(board or "")
        browser.screenshot(os.path.join(out_dir, "offline-result.png"))
        assert board == expected, "the page's game:\n%s\nhalma's:\n%s" % (board, expected)


def test_overlay(page_dir, exe, out_dir):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop",
                          "facebook_log_out.txt")
    with open(source) as f:
        lines = f.read().splitlines()
    at = lines.index("expect-node settings") + 1

    def with_shot(path):
        return "\n".join(lines[:at] + ["screenshot " + path] + lines[at:]) + "\n"

    halma(exe, out_dir, "overlay", with_shot(os.path.join(out_dir, "overlay-halma.png")))
    with open(os.path.join(out_dir, "overlay-halma.png"), "rb") as f:
        expected = read_png(f.read())[2]
    with PageServer(page_dir) as server, Browser(WIDTH, HEIGHT, out_dir) as browser:
        page = Page(browser, server.url(QUERY))
        page.play(with_shot(os.path.join(out_dir, "overlay-browser.png")))
        with open(os.path.join(out_dir, "overlay-browser.png"), "rb") as f:
            shot = read_png(f.read())[2]
        expect_same_picture(shot, expected, "the settings with Log out")
        log = page.log()
        assert log.count("facebook: logged out") == 1, log


ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ROOM_SCRIPTS = os.path.join(ROOT, "tests", "rooms-lan")
BROKER_CONFIG = os.path.join(ROOT, "desktop", "nearby-mqtt", "broker")
# Both devices' game clocks run at this many game seconds a wall-clock second.
ROOM_SPEED = 6


def room_script(name):
    with open(os.path.join(ROOM_SCRIPTS, name)) as f:
        return f.read()


def test_room(page_dir, exe, out_dir):
    accounts = [("alice", "alice-secret"), ("bob", "bob-secret")]
    end = "wait-screen ScenePlayOn 40\nwait-node result 1500\nwait 1\n"
    with Mosquitto(BROKER_CONFIG, accounts) as broker:
        # halma joins: its profile names the broker and holds its account.
        profile = os.path.join(out_dir, "room-halma-profile")
        shutil.rmtree(profile, ignore_errors=True)
        os.makedirs(profile)
        with open(os.path.join(profile, "settings.ini"), "w") as f:
            f.write("# halma-nuvi settings 1\n"
                    "s desktop.nearby_broker=%s\n"
                    "s desktop.nearby_broker_user=bob\n"
                    "s desktop.nearby_broker_password=bob-secret\n" % broker.address())
        halma_board = os.path.join(out_dir, "room-halma.txt")
        script = (room_script("to_play_modes.txt") + room_script("join_alpha.txt") +
                  end + "save-board %s\nwait 2\nquit\n" % halma_board)
        with open(os.path.join(out_dir, "room-halma.script"), "w") as f:
            f.write(script)
        log = open(os.path.join(out_dir, "room-halma.log"), "w")
        joiner = None
        try:
            with PageServer(page_dir) as server, Browser(WIDTH, HEIGHT, out_dir) as browser:
                page = Page(browser, server.url("?clock=virtual&seed=8&broker=" + broker.websocket()),
                            speed=ROOM_SPEED)
                # The page asks for an account once; it is kept in the profile.
                assert page.js("halmaPage.needsAccount()") is True
                assert page.js("document.getElementById('account').hidden") is False
                assert page.js("halmaPage.setAccount('alice', 'alice-secret')") is True
                assert page.js("document.getElementById('account').hidden") is True
                page.js("halmaPage.setAutoplay(true)")
                # The room master: the room's name typed key by key (create_alpha's "text").
                page.play(room_script("to_play_modes.txt") + room_script("create_alpha.txt"))
                # The name typed first was refused, as the game refuses it.
                assert "toast: Require at least four characters" in page.log(400), page.log(400)
                # halma joins once the room is up (a browser takes a while to start).
                joiner = subprocess.Popen(
                    [exe, "--headless", "--seed", "7", "--speed", str(ROOM_SPEED), "--autoplay",
                     "--profile", profile, "--script", os.path.join(out_dir, "room-halma.script")],
                    stdout=log, stderr=subprocess.STDOUT)
                page.play("wait 40\n" + room_script("start_game.txt") + end)
                board = page.board()
                with open(os.path.join(out_dir, "room-page.txt"), "w") as f:
                    f.write(board or "")
                browser.screenshot(os.path.join(out_dir, "room-page.png"))
                # The room stays until the joiner has written its board.
                status = None
                for _ in range(60 * ROOM_SPEED):
                    status = joiner.poll()
                    if status is not None:
                        break
                    page.wait(0.5)
                page_log = page.log()
        finally:
            if joiner and joiner.poll() is None:
                joiner.kill()
                joiner.wait()
            log.close()
        with open(os.path.join(out_dir, "room-halma.log")) as f:
            halma_log = f.read()
        assert status == 0, "halma failed:\n" + halma_log[-4000:]
        with open(halma_board) as f:
            expected = f.read()
        assert expected.count("\nseat ") == 2 and expected.count("\nrank ") == 2, expected
        assert board == expected, "the page's board:\n%s\nhalma's:\n%s\n%s" % (board, expected, page_log)
        assert "alice-secret" not in page_log and "bob-secret" not in halma_log

        # On the WebSockets listener too, a device is its user name whatever client id it asks
        # for, so that bob cannot write as alice: the broker takes bob asking to be "alice" as
        # bob.
        assert broker.connect_over_websocket("alice", "bob", "bob-secret") == 0
        assert broker.connect_over_websocket("mallory", "bob", "wrong") != 0
        # The probe's connection is the one with a keep alive of 30 s.
        probe = [line for line in broker.log().splitlines() if "k30, u'bob'" in line]
        assert probe and all(" as bob " in line for line in probe), broker.log()


def open_pause(page):
    # The pause button takes no touch while a computer's move runs: tried until the dialog shows.
    for _ in range(30):
        page.tap(*PAUSE_BUTTON)
        page.wait(0.8)
        if page.js("halmaPage.hasNode('columnSave')"):
            return
    raise AssertionError("the pause dialog did not open\n" + page.log())


def test_reload(page_dir, exe, out_dir):
    with PageServer(page_dir) as server, Browser(WIDTH, HEIGHT, out_dir) as browser:
        page = Page(browser, server.url(QUERY))
        page.play(START_COMPUTERS)
        page.wait(20)
        open_pause(page)
        # Escape is the back key: it closes the dialog and the game goes on.
        press(browser, ESCAPE)
        page.wait(1.5)
        assert not page.js("halmaPage.hasNode('columnSave')"), "Escape left the pause dialog open"
        open_pause(page)
        saved = page.board()
        page.tap(*SAVE_BUTTON)
        page.wait(1)
        assert "toast: Game has been saved" in page.log(), page.log()
        stored = browser.run_async("const done = arguments[0]; halmaPage.storeProfile().then(done);")
        assert stored is True, stored

        # Another seed: the board comes from the saved game, not from the same draws.
        page = Page(browser, server.url("?clock=virtual&seed=12"))
        page.play("""
            wait 7.75
            expect-screen SceneMenu
            wait-node buttonPlay 1
            tap 683 288
            wait 1.5
            tap %d %d
            wait 1
            expect-screen ScenePlayOff
        """ % LOAD_GAME_BUTTON)
        loaded = page.board()
        browser.screenshot(os.path.join(out_dir, "reload-loaded.png"))
        assert loaded == saved, "saved:\n%s\nafter the reload:\n%s" % (saved, loaded)


TESTS = {"menu": test_menu, "offline": test_offline, "overlay": test_overlay,
         "reload": test_reload, "room": test_room}

if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] not in TESTS:
        sys.exit("usage: web_tests.py %s PAGE_DIR HALMA OUT_DIR" % "|".join(TESTS))
    name, page_dir, exe, out_dir = sys.argv[1:]
    if not os.path.isfile(os.path.join(page_dir, "halma.wasm")):
        sys.exit("no page in %s: build it with cmake --preset web && cmake --build --preset web"
                 % page_dir)
    os.makedirs(out_dir, exist_ok=True)
    TESTS[name](page_dir, exe, out_dir)
    print("web.%s: passed" % name)
