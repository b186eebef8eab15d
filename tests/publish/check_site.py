#!/usr/bin/python3
"""A published site checked against the league's tables, read by an
independent dBASE reader (Debian's python3-dbf).

    check_site.py SITE DATA

Checks that standings.csv, averages.csv, scores.csv and league.json hold
what the tables hold (every row, in the printed reports' order, with the
reports' rounding), that the CSV files are RFC 4180 as spreadsheets want
them (UTF-8 with a byte-order mark, CR LF), and that no file holds a field
beyond those the site may show: the CSV headings and the JSON keys are
listed here, and no address, phone number or ABC/WIBC number of the roster
appears in any file. Prints each difference; exits 1 when there is one.
"""
import csv
import datetime
import decimal
import io
import json
import os
import sys

import dbf

problems = []


def problem(text):
    problems.append(text)


def table(data, name):
    t = dbf.Table(os.path.join(data, name + '.DBF'), codepage='cp437')
    t.open(dbf.READ_ONLY)
    rows = []
    for r in t:
        fields = {f.upper(): r[f] for f in t.field_names}
        for k, v in fields.items():
            if isinstance(v, str):
                fields[k] = v.rstrip()
        fields['_recno'] = dbf.recno(r) + 1
        fields['_deleted'] = dbf.is_deleted(r)
        rows.append(fields)
    t.close()
    return rows


def rounded(x, places):
    """The reports' rounding: half away from zero, of the decimal shown."""
    q = decimal.Decimal(1).scaleb(-places)
    return str(decimal.Decimal(repr(float(x))).quantize(q, rounding=decimal.ROUND_HALF_UP))


def whole(x):
    return rounded(x, 0)


def iso(d):
    return d.isoformat() if isinstance(d, datetime.date) else ''


def read_csv(path, heading):
    raw = open(path, 'rb').read()
    if not raw.startswith(b'\xef\xbb\xbf'):
        problem(path + ': no byte-order mark')
    body = raw[3:]
    if body.replace(b'\r\n', b'').find(b'\n') >= 0 and b'"' not in body:
        problem(path + ': a line ends without CR LF')
    if not body.endswith(b'\r\n'):
        problem(path + ': the last record does not end in CR LF')
    rows = list(csv.reader(io.StringIO(body.decode('utf-8'), newline='')))
    if not rows or rows[0] != heading:
        problem('%s: heading %r, wanted %r' % (path, rows[0] if rows else None, heading))
    # A text the writer kept from reading as a formula has an apostrophe in
    # front; a reader takes it off.
    return [[c[1:] if c[:2] in ("'=", "'+", "'-", "'@") else c for c in r] for r in rows[1:]]


def compare(what, got, want):
    if got != want:
        problem('%s:\n  site:   %r\n  tables: %r' % (what, got, want))


def main(site, data):
    teams = table(data, 'TEAM')
    members = table(data, 'BOWLER')
    scores = table(data, 'SCORES')
    nights = table(data, 'TSCORES')
    awards = table(data, 'AWARDS')
    by_team = {t['_recno']: t for t in teams}
    by_member = {m['_recno']: m for m in members}
    live = [t for t in teams if not t['_deleted']]

    # standings.csv: the Team Points List's order (Descend(TPTSYTD), equal
    # points in team-number order).
    heading = ['Team', 'Name', '1st quarter', '2nd quarter', '3rd quarter', '4th quarter', 'Year to date']
    order = sorted(live, key=lambda t: (-decimal.Decimal(rounded(t['TPTSYTD'], 2)), t['_recno']))
    want = [[str(t['_recno']), t['TNAME']] + [rounded(t['TPTSQ%d' % q], 2) for q in range(1, 5)] +
            [rounded(t['TPTSYTD'], 2)] for t in order]
    compare('standings.csv', read_csv(os.path.join(site, 'standings.csv'), heading), want)

    # averages.csv: every active member, in member order.
    heading = ['Member', 'Name', 'Sex', 'Team', 'Team name', 'Games', 'Pins', 'Average', 'Handicap', 'High game',
               'High game with handicap', 'High series', 'High series with handicap']
    want = []
    for m in members:
        if m['_deleted'] or m['BTYPE'] == 'I':
            continue
        t = by_team.get(m['BTEAMNO'])
        want.append([str(m['_recno']), m['BNAME'], m['BSEX'] if m['BSEX'] in ('M', 'F') else '',
                     str(t['_recno']) if t else '', t['TNAME'] if t else '', whole(m['BNGAMES']),
                     whole(m['BAVG'] * m['BNGAMES']), rounded(m['BAVG'], 1), whole(m['BHCAP']),
                     whole(m['BHIGAME']), whole(m['BHIGAMEH']), whole(m['BHISERIES']), whole(m['BHISERIESH'])])
    compare('averages.csv', read_csv(os.path.join(site, 'averages.csv'), heading), want)

    # scores.csv: every score record, in record order, with the names.
    heading = ['Date', 'Game type', 'Member', 'Member name', 'Team', 'Team name', 'Position', 'Game 1', 'Type 1',
               'Game 2', 'Type 2', 'Game 3', 'Type 3', 'Series', 'Handicap']
    want = []
    for s in scores:
        if s['_deleted']:
            continue
        m = by_member.get(s['SBNO'])
        t = by_team.get(s['STNO'])
        name = 'John Doe' if s['SBNO'] == 0 else (m['BNAME'] if m and not m['_deleted'] else '')
        want.append([iso(s['SDATE']), s['SGTYPE'], whole(s['SBNO']), name, whole(s['STNO']), t['TNAME'] if t else '',
                     whole(s['SPOSITION']), whole(s['SSCORE1']), s['SSTYPE1'], whole(s['SSCORE2']), s['SSTYPE2'],
                     whole(s['SSCORE3']), s['SSTYPE3'], whole(s['SSCORE1'] + s['SSCORE2'] + s['SSCORE3']),
                     whole(s['SHCAP'])])
    scores_csv = read_csv(os.path.join(site, 'scores.csv'), heading)
    compare('scores.csv', scores_csv, want)

    check_json(site, teams, members, scores, nights, awards, order)
    check_privacy(site, members)


def check_json(site, teams, members, scores, nights, awards, order):
    text = open(os.path.join(site, 'league.json'), encoding='utf-8').read()
    try:
        j = json.loads(text)
    except ValueError as e:
        problem('league.json does not parse: %s' % e)
        return
    allowed = {
        '': {'format', 'version', 'league', 'teams', 'standings', 'latest_night', 'awards', 'scores', 'members',
             'averages'},
        'league': {'name', 'latest_night', 'current_quarter'},
        'teams': {'number', 'name', 'deleted', 'quarters', 'year_to_date'},
        'standings': {'year_to_date', 'quarter'},
        'latest_night': {'date', 'teams'},
        'latest_night.teams': {'team', 'game_type', 'games_with_handicap', 'series_with_handicap', 'points', 'bonus',
                               'total'},
        'awards': {'date', 'game_type', 'member', 'award', 'games', 'series', 'average', 'handicap', 'average_games'},
        'scores': {'date', 'game_type', 'member', 'team', 'position', 'games', 'score_types', 'series', 'handicap'},
        'members': {'number', 'name', 'sex', 'team', 'active', 'page', 'games', 'pins', 'average', 'handicap',
                    'high_game', 'high_game_handicap', 'high_series', 'high_series_handicap', 'nights'},
        'averages': {'by_team', 'women', 'men'},
        'averages.by_team': {'team', 'members'},
    }

    def walk(value, path):
        if isinstance(value, dict):
            extra = set(value) - allowed.get(path, set())
            if extra:
                problem('league.json: %s holds %s' % (path or 'the top', sorted(extra)))
            for k, v in value.items():
                walk(v, (path + '.' if path else '') + k)
        elif isinstance(value, list):
            for v in value:
                walk(v, path)

    walk(j, '')
    if j.get('format') != 'laneroll league' or j.get('version') != 1:
        problem('league.json: format %r version %r' % (j.get('format'), j.get('version')))
    compare('league.json teams', [(t['number'], t['name'], t['deleted'], t['quarters'], t['year_to_date'])
                                  for t in j['teams']],
            [(t['_recno'], t['TNAME'], t['_deleted'], [float(rounded(t['TPTSQ%d' % q], 2)) for q in range(1, 5)],
              float(rounded(t['TPTSYTD'], 2))) for t in teams])
    compare('league.json standings', j['standings']['year_to_date'], [t['_recno'] for t in order])
    compare('league.json scores',
            [(s['date'], s['game_type'], s['member'], s['team'], s['position'], s['games'], s['score_types'],
              s['series'], s['handicap']) for s in j['scores']],
            [(iso(s['SDATE']), s['SGTYPE'], int(s['SBNO']), int(s['STNO']), int(s['SPOSITION']),
              [int(s['SSCORE%d' % g]) for g in (1, 2, 3)], [s['SSTYPE%d' % g] for g in (1, 2, 3)],
              int(s['SSCORE1'] + s['SSCORE2'] + s['SSCORE3']), int(s['SHCAP'])) for s in scores if not s['_deleted']])
    compare('league.json members',
            [(m['number'], m['name'], m['sex'], m['team'], m['active'], m['games'], m['pins'], m['average'],
              m['handicap']) for m in j['members']],
            [(m['_recno'], m['BNAME'], m['BSEX'], int(m['BTEAMNO']) or None, m['BTYPE'] != 'I', int(m['BNGAMES']),
              int(whole(m['BAVG'] * m['BNGAMES'])), float(rounded(m['BAVG'], 1)), int(m['BHCAP']))
             for m in members if not m['_deleted']])
    live_nights = [n for n in nights if not n['_deleted'] and n['TSDATE']]
    latest = max((n['TSDATE'] for n in live_nights), default=None)
    want = None
    if latest:
        rows = sorted((n for n in live_nights if n['TSDATE'] == latest), key=lambda n: n['TSTNO'])
        want = [(int(n['TSTNO']), [int(n['TSCORE%d' % g] + n['TSHCAP']) if n['TSCORE%d' % g] else 0 for g in (1, 2, 3)],
                 float(rounded(n['TSPOINTS'], 2))) for n in rows]
    got = j['latest_night'] and [(n['team'], n['games_with_handicap'], n['total']) for n in j['latest_night']['teams']]
    compare('league.json latest night', got, want)
    compare('league.json awards', [(a['date'], a['member'], a['award'], a['games'], a['series']) for a in j['awards']],
            [(iso(a['ADATE']), int(a['ABNO']), a['AAWARD'], [int(a['ASCORE%d' % g]) for g in (1, 2, 3)],
              int(a['ASERIES'])) for a in awards if not a['_deleted']])


def check_privacy(site, members):
    secrets = set()
    for m in members:
        for f in ('BSTREET', 'BCITYPROV', 'BPOSTALCD', 'BABCWIBCNO'):
            if m[f]:
                secrets.add(m[f])
        for f in ('BHPHONE', 'BWPHONE'):
            if m[f]:
                n = '%07d' % m[f]
                secrets.update({n, n[:3] + '-' + n[3:]})
    for root, _, files in os.walk(site):
        for f in files:
            text = open(os.path.join(root, f), encoding='utf-8').read()
            for s in secrets:
                if s in text:
                    problem('%s holds %r, which the roster keeps private' % (os.path.join(root, f), s))


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
