#!/usr/bin/env python3
"""The game in a browser beside the desktop, in one run:

  bench/web/web_bench.py [--page DIR] [--halma EXE] [--bench-embed EXE] [--frames N]

- frames in headless Chromium (1366 x 768, no GPU): one frame is step + render (only what
  changed, halma_nuvi_render_into) + putting the changed boxes on the canvas; a still-animating
  menu and a six-computer game, each as milliseconds and as a multiple of one copy of the
  frame's RGBA bytes in the same page (the yardstick, as bench/common's x_copy is natively);
  beside them bench_embed's desktop frames of the same screens (step + render_into a window-like
  surface) with its own framebuffer copy
- the page's first frame and its menu's first frame after navigation, on the wall clock (the
  splash shows for about 6 s by design), beside halma --headless from start to its first frame
- the download: every file the page loads, raw and gzip-compressed (as a web server sends them)
- memory: the module's WebAssembly memory and the page's JavaScript heap at the menu and in play,
  and the resident memory of the browser's processes

Only loopback is used; Chromium and ChromeDriver come from Debian's packages.
"""
import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from webpage import TO_PLAYER_SELECTION, Browser, Page, PageServer  # noqa: E402

# Every seat's triangle tapped once: six computers.
SIX_COMPUTERS = TO_PLAYER_SELECTION + """tap 683 663
wait 0.6
tap 924 524
wait 0.6
tap 924 244
wait 0.6
tap 683 106
wait 0.6
tap 448 244
wait 0.6
tap 448 524
wait 0.6
tap 683 384
wait 2
expect-screen ScenePlayOff
"""


def download_sizes(page_dir):
    rows = []
    for name in sorted(os.listdir(page_dir)):
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def browser_rss(profile):
    """Resident kilobytes of the Chromium processes of this browser's profile."""
    total = 0
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().decode(errors="replace")
            if profile not in cmdline:
                continue
            with open("/proc/%s/status" % pid) as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        total += int(line.split()[1])
        except OSError:
            continue
    return total


def desktop_frames(bench_embed):
    if not bench_embed or not os.path.exists(bench_embed):
        return None
    run = subprocess.run([bench_embed, "--benchmark_min_time=0.5",
                          "--benchmark_filter=FramebufferCopy|MenuFrameInHalma|PlayFrameKeptWindow"],
                         capture_output=True, text=True, timeout=600)
    found = {}
    for line in run.stdout.splitlines():
        m = re.match(r"BM_(\w+)(?:/\S+)?\s+([\d.]+) (us|ms|ns)", line)
        if m:
            value = float(m.group(2)) * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[m.group(3)]
            found[m.group(1)] = value
    return found


def desktop_first_frame(halma):
    """Seconds from halma's start to its first frame (headless, drawn for a screenshot)."""
    if not halma or not os.path.exists(halma):
        return None
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "s.txt")
        with open(script, "w") as f:
            f.write("screenshot %s\nquit\n" % os.path.join(folder, "first.png"))
        best = None
        for _ in range(3):
            t0 = time.monotonic()
            subprocess.run([halma, "--headless", "--size", "1366x768", "--profile",
                            os.path.join(folder, "profile"), "--script", script],
                           capture_output=True, timeout=60, check=True)
            took = time.monotonic() - t0
            best = took if best is None else min(best, took)
        return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web", "page"))
    parser.add_argument("--halma", default=os.path.join(ROOT, "build", "default", "desktop", "halma"))
    parser.add_argument("--bench-embed", default=os.path.join(ROOT, "build", "default", "bench",
                                                              "embed", "bench_embed"))
    parser.add_argument("--frames", type=int, default=600)
    args = parser.parse_args()

    print("== download (%s)" % args.page)
    total_raw = total_gzip = 0
    for name, raw, packed in download_sizes(args.page):
        print("  %-16s %9d bytes, %9d gzip" % (name, raw, packed))
        total_raw += raw
        total_gzip += packed
    print("  %-16s %9d bytes, %9d gzip (%.2f MB)" % ("all", total_raw, total_gzip, total_gzip / 1e6))

    with PageServer(args.page) as server, Browser(1366, 768) as browser:
        # The wall clock: the page's own frame loop from navigation on.
        browser.open(server.url("?seed=11"))
        marks = browser.run_async(
            "const done = arguments[0];"
            "const look = () => { const m = window.halmaPage && halmaPage.marks;"
            "  if (m && m.firstMenu) done(m); else setTimeout(look, 50); };"
            "look();")
        print("== first frames (wall clock, from navigation)")
        print("  page: first frame %.0f ms, menu's first frame %.0f ms" %
              (marks["firstFrame"], marks["firstMenu"]))
        first = desktop_first_frame(args.halma)
        if first is not None:
            print("  halma --headless: start to first frame %.0f ms (best of 3)" % (first * 1000))

        # The virtual clock for frame times.
        page = Page(browser, server.url("?clock=virtual&seed=11"))
        page.wait(8)
        page.expect_screen("SceneMenu")
        page.js("halmaPage.benchFrames(120)")  # warm up
        copy = page.js("halmaPage.benchCopy(300)")
        menu = page.js("halmaPage.benchFrames(arguments[0])", args.frames)
        menu_memory = page.js("halmaPage.memory()")
        page.play(SIX_COMPUTERS)
        page.wait(3)
        play = page.js("halmaPage.benchFrames(arguments[0])", args.frames)
        copy_after = page.js("halmaPage.benchCopy(300)")
        play_memory = page.js("halmaPage.memory()")
        rss = browser_rss(browser.profile)
        seats = page.board().count("\nseat ")

    copy_ms = (copy + copy_after) / 2
    print("== frames in the page (1366 x 768; one RGBA frame copy in the page: %.3f ms)" % copy_ms)
    for name, frame in (("menu", menu), ("six computers playing (%d seats)" % seats, play)):
        print("  %-34s %.3f ms = %.1f copies (step %.3f, render %.3f, canvas %.3f; %.1f boxes, "
              "%.0f pixels a frame)" % (name, frame["frame"], frame["frame"] / copy_ms,
                                        frame["step"], frame["render"], frame["put"],
                                        frame["boxes"], frame["pixels"]))
    desktop = desktop_frames(args.bench_embed)
    if desktop and "FramebufferCopy" in desktop:
        c = desktop["FramebufferCopy"]
        print("== the desktop's frames (bench_embed; one RGBA frame copy: %.3f ms)" % c)
        for key, name in (("MenuFrameInHalma", "menu"), ("PlayFrameKeptWindow", "six computers playing")):
            if key in desktop:
                print("  %-34s %.3f ms = %.1f copies" % (name, desktop[key], desktop[key] / c))
    print("== memory")
    print("  WebAssembly memory: %.1f MB at the menu, %.1f MB in play; JavaScript heap %.1f MB, "
          "%.1f MB" % (menu_memory["wasm"] / 1e6, play_memory["wasm"] / 1e6,
                       menu_memory["js"] / 1e6, play_memory["js"] / 1e6))
    print("  the browser's processes: %.0f MB resident" % (rss / 1024))


if __name__ == "__main__":
    main()
