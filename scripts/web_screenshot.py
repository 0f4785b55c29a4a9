#!/usr/bin/env python3
"""The README's picture of the game in a browser, taken from Debian's headless Chromium:
   scripts/web_screenshot.py [PAGE_DIR] [OUT.png]
(defaults: build/web/page, docs/screenshots/browser.png). Two computers play on the page's
virtual clock with seed 11; the game is saved from the pause dialog and resumed, and the picture
is taken while the "Game has been saved" toast shows over the board.
"""
import os
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "web"))
from webpage import Browser, Page, PageServer  # noqa: E402
from web_tests import PAUSE_BUTTON, SAVE_BUTTON, START_COMPUTERS, open_pause  # noqa: E402

RESUME_BUTTON = (845, 374)

page_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "web", "page")
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "docs", "screenshots", "browser.png")
with PageServer(page_dir) as server, Browser(1366, 768) as browser:
    page = Page(browser, server.url("?clock=virtual&seed=11"))
    page.play(START_COMPUTERS)
    page.wait(40)
    open_pause(page)
    page.tap(*SAVE_BUTTON)
    page.wait(0.3)
    page.tap(*RESUME_BUTTON)
    page.wait(0.9)
    browser.screenshot(out)
print(out)
