#!/usr/bin/python3
"""A published site loaded in a real browser (headless chromium through
selenium and chromium-driver, Debian's chromium, chromium-driver and
python3-selenium).

    browser_check.py SITE DATA

Loads every page of SITE at a phone's size (390 x 844) and a desktop's
(1280 x 800) and checks what a reader meets: no sideways scrolling, no text
under 12 px, no request for anything outside SITE (and no script), every
link leading to a file of the site, and the standings on index.html equal
to the points of DATA's TEAM table in the Team Points List's order. Prints
each problem; exits 1 when there is one, 2 when the browser cannot start.
"""
import decimal
import json
import os
import shutil
import sys
import tempfile
import urllib.parse

import dbf
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

SIZES = [(390, 844), (1280, 800)]
problems = []


def problem(text):
    problems.append(text)


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    for flag in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--user-data-dir=' + profile):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')  # chromium's sandbox refuses to run as root
    options.set_capability('goog:loggingPrefs', {'performance': 'ALL'})
    driver_path = shutil.which('chromedriver') or '/usr/bin/chromedriver'
    return webdriver.Chrome(service=Service(driver_path), options=options)


def inside(site, url):
    parsed = urllib.parse.urlparse(url)
    if parsed.scheme != 'file':
        return None
    path = os.path.realpath(urllib.parse.unquote(parsed.path))
    return path if path == site or path.startswith(site + os.sep) else None


# Every element that shows text of its own, or a label before it (the
# phone's cards), with the size the text is drawn at.
TEXT_SIZES = r"""
const out = [];
for (const el of document.body.querySelectorAll('*')) {
  const st = getComputedStyle(el);
  if (st.display === 'none' || st.visibility === 'hidden') continue;
  const own = Array.from(el.childNodes).some(n => n.nodeType === 3 && n.textContent.trim() !== '');
  if (own) out.push([el.tagName + ' ' + el.textContent.trim().slice(0, 30), parseFloat(st.fontSize)]);
  const before = getComputedStyle(el, '::before');
  if (before.content && before.content !== 'none' && before.content !== 'normal')
    out.push([el.tagName + '::before', parseFloat(before.fontSize)]);
}
return out;
"""


def check_page(driver, site, page, size):
    where = '%s at %dx%d' % (os.path.relpath(page, site), size[0], size[1])
    driver.get_log('performance')  # what earlier pages asked for
    driver.get('file://' + page)
    if driver.execute_script('return document.scripts.length') != 0:
        problem(where + ': the page holds a script')
    # Against the screen's width: a phone's browser widens its layout to
    # fit a page that is too wide (and shrinks the text to match).
    scroll = driver.execute_script('return Math.max(document.documentElement.scrollWidth, window.innerWidth)')
    if scroll > size[0]:
        problem('%s: %d px wide on a screen of %d' % (where, scroll, size[0]))
    for what, px in driver.execute_script(TEXT_SIZES):
        if px < 12:
            problem('%s: %s is %.1f px' % (where, what, px))
    for entry in driver.get_log('performance'):
        message = json.loads(entry['message'])['message']
        if message.get('method') == 'Network.requestWillBeSent':
            url = message['params']['request']['url']
            if not inside(site, url):
                problem('%s asked for %s' % (where, url))
    for a in driver.find_elements(By.CSS_SELECTOR, 'a[href]'):
        target = inside(site, a.get_property('href'))
        if not target or not os.path.isfile(target):
            problem('%s: the link %s leads nowhere' % (where, a.get_attribute('href')))


def team_standings(data):
    t = dbf.Table(os.path.join(data, 'TEAM.DBF'), codepage='cp437')
    t.open(dbf.READ_ONLY)
    teams = [(dbf.recno(r) + 1, r['tname'].rstrip(), [r['tptsq%d' % q] for q in range(1, 5)], r['tptsytd'])
             for r in t if not dbf.is_deleted(r)]
    t.close()

    def shown(x):  # the report's 9999.99, blank when zero
        return '' if x == 0 else str(decimal.Decimal(repr(x)).quantize(decimal.Decimal('0.01'),
                                                                       rounding=decimal.ROUND_HALF_UP))
    teams.sort(key=lambda t: (-t[3], t[0]))
    return [[name or 'Team %d' % n] + [shown(q) for q in quarters] + [shown(ytd)] for n, name, quarters, ytd in teams]


def check_standings(driver, site, data):
    driver.get('file://' + os.path.join(site, 'index.html'))
    table = driver.find_element(By.CSS_SELECTOR, 'table')
    rows = [[td.text for td in tr.find_elements(By.TAG_NAME, 'td')]
            for tr in table.find_elements(By.CSS_SELECTOR, 'tbody tr')]
    want = team_standings(data)
    if rows != want:
        problem('index.html standings:\n  page:   %r\n  tables: %r' % (rows, want))


def main(site, data):
    site = os.path.realpath(site)
    pages = [os.path.join(site, p) for p in ('index.html', 'averages.html', 'awards.html')]
    bowlers = os.path.join(site, 'bowler')
    pages += sorted(os.path.join(bowlers, p) for p in os.listdir(bowlers))
    profile = tempfile.mkdtemp(prefix='laneroll-browser-')
    try:
        try:
            driver = start_browser(profile)
        except Exception as e:  # no browser to test with
            print('the browser did not start: %s' % e)
            return 2
        try:
            for size in SIZES:
                driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': size[0], 'height': size[1], 'deviceScaleFactor': 1, 'mobile': size[0] < 600})
                for page in pages:
                    check_page(driver, site, page, size)
            check_standings(driver, site, data)
        finally:
            driver.quit()
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
