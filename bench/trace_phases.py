"""Phases of start-up from `perf script -F pid,time,event` output and xprobe
mapwait outputs (fork_mono_ms, map_mono_ms, child_pid): median (min, max) ms."""
import collections
import re
import statistics
import sys

events = collections.defaultdict(dict)  # pid -> first time of each event (ms)
for line in open(sys.argv[1]):
    m = re.match(r'\s*(\d+)\s+([\d.]+):\s+\S+:(\S+):', line)
    if not m:
        continue
    name = m.group(3).replace('pk_', '').replace('__return', '')
    # Event names are unique across binaries: main_p, main_b, main_s are each one's main().
    name = re.sub(r'^main_[pbs]$', 'main', name)
    events[int(m.group(1))].setdefault(name, float(m.group(2)) * 1000)

# (label, start event, end event); None stands for fork / MapNotify.
PHASES = [
    ('fork -> exec done', 'fork', 'sched_process_exec'),
    ('exec -> main() (loader, library init)', 'sched_process_exec', 'main'),
    ('QApplication()', 'qapp', 'qapp_ret'),
    ('QApplication() -> setWindowIcon() done', 'qapp_ret', 'seticon_ret'),
    ('CMainFrame()', 'frame', 'frame_ret'),
    ('  buildMenu()', 'menu', 'menu_ret'),
    ('StartUp()', 'startup', 'startup_ret'),
    ('  profile::load()', 'profload', 'profload_ret'),
    ('  LoadRecords()', 'records', 'records_ret'),
    ('  CMidiSound::Open()', 'midiopen', 'midiopen_ret'),
    ('    jackServerRunning()', 'jackprobe', 'jackprobe_ret'),
    ('main() -> first QWidget::setVisible()', 'main', 'setvisible'),
    ('StartUp() done -> MapNotify', 'startup_ret', 'map'),
    ('first QWidget::setVisible() -> MapNotify', 'setvisible', 'map'),
    ('FcInit() (fontconfig)', 'fcinit', 'fcinit_ret'),
    ('MapNotify -> first paintEvent', 'map', 'paint'),
    ('TOTAL fork -> MapNotify', 'fork', 'map'),
]

values = collections.defaultdict(list)
for out in sys.argv[2:]:
    o = dict(l.split() for l in open(out) if len(l.split()) == 2)
    if 'child_pid' not in o:
        continue
    ev = dict(events.get(int(o['child_pid']), {}))
    ev['fork'] = float(o['fork_mono_ms'])
    ev['map'] = float(o['map_mono_ms'])
    for label, a, b in PHASES:
        if a in ev and b in ev:
            values[label].append(ev[b] - ev[a])
for label, _, _ in PHASES:
    v = values.get(label)
    if v:
        print(f'{label:42s} {statistics.median(v):7.2f} ms  ({min(v):6.2f} - {max(v):6.2f}), n={len(v)}')
