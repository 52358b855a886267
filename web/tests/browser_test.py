#!/usr/bin/python3
"""The browser build in a real Chromium, served by `tarnel server --static build/web`.

Plays the demo script in the page and compares every capture byte for byte with the headless
host's captures of the same script, seed and size against a server of its own; then loads the
page in a phone-sized touch viewport and checks that it draws. Prints the time each part took
and the page's measures (first frame, bytes before it). Loopback only; every wait is bounded.
"""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TARNEL = os.path.join(ROOT, "build/release/app/tarnel")
PAGE = os.path.join(ROOT, "build/web")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    def __init__(self, work, name, static=None):
        self.port = free_port()
        data = os.path.join(work, name)
        os.makedirs(data)
        command = [TARNEL, "server", "--data", data, "--port", str(self.port), "-q"]
        if static:
            command += ["--static", static]
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(work, name + ".log"), "w"))
        self.url = "http://127.0.0.1:%d" % self.port
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the server did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def browser(work, mobile=False):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + tempfile.mkdtemp(dir=work), "--window-size=800,1400"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    if mobile:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 2, "touch": True}})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def wait_for(driver, script, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = driver.execute_script(script)
        if value is not None:
            return value
        time.sleep(0.2)
    raise TimeoutError(script)


def main():
    failures = []
    passed = 0
    work = tempfile.mkdtemp(prefix="tarnel-web-")
    page = Server(work, "page", PAGE)
    golden_server = Server(work, "golden")
    try:
        started = time.time()
        golden = os.path.join(work, "golden-captures")
        subprocess.run([TARNEL, "play", "--headless", "-q", "--script",
                        os.path.join(ROOT, "assets/scripts/demo.play"), "--capture", golden,
                        "--server", golden_server.url, "--data", os.path.join(work, "golden-home"),
                        "--size", "720x1280", "--seed", "1"], check=True,
                       stdout=subprocess.DEVNULL)
        native_s = time.time() - started

        started = time.time()
        driver = browser(work)
        try:
            driver.get(page.url + "/?script=demo&size=720x1280&seed=1")
            status = wait_for(driver, "return Module.tarnel.scriptStatus", 600)
            report = driver.execute_script("return Module.tarnel.scriptReport")
            if status != 0:
                failures.append("the demo script failed in the page:\n" + report)
            names = driver.execute_script("return FS.readdir('/captures').filter(n => n.endsWith('.png'))")
            for name in sorted(os.listdir(golden)):
                if name not in names:
                    failures.append("the page made no capture " + name)
                    continue
                data = base64.b64decode(driver.execute_script(
                    "const b = FS.readFile('/captures/' + arguments[0]); let s = '';"
                    "for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
                    "return btoa(s);", name))
                with open(os.path.join(golden, name), "rb") as f:
                    expected = f.read()
                if data == expected:
                    passed += 1
                else:
                    with open(os.path.join(work, "page-" + name), "wb") as f:
                        f.write(data)
                    failures.append("%s differs from the headless host's (%s)" % (name, work))
            print("web: " + report.strip().splitlines()[-1])
        finally:
            driver.quit()
        page_s = time.time() - started

        started = time.time()
        driver = browser(work, mobile=True)
        try:
            driver.get(page.url + "/")
            first = wait_for(driver, "return Module.tarnel.firstFrameMs", 60)
            transferred = driver.execute_script(
                "return performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))"
                ".filter(e => e.responseEnd <= Module.tarnel.firstFrameMs + Module.tarnel.started)"
                ".reduce((n, e) => n + (e.transferSize || 0), 0)")
            print("web: first frame %.0f ms after page load, %d bytes transferred before it"
                  % (first, transferred))
            size = driver.execute_script("const c = document.getElementById('canvas'); return [c.width, c.height]")
            if size[1] <= size[0]:
                failures.append("the phone viewport's canvas is not portrait: %r" % size)
            else:
                passed += 1
        finally:
            driver.quit()
        print("web: headless golden %.1f s, page demo %.1f s, phone page %.1f s"
              % (native_s, page_s, time.time() - started))
    finally:
        page.stop()
        golden_server.stop()
    for failure in failures:
        print("FAIL: " + failure)
    print("%d passed, %d failed" % (passed, len(failures)))
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
