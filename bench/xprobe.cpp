// What the user waits for, seen from the X server: start-up to the first mapped
// window, key press to changed pixels, and the CPU a drill costs. Runs a program
// as its child on a display without a window manager (Xvfb) and prints
// "name value" lines on stdout.
//
//   xprobe mapwait  [--title T] [--rss-after MS] -- program args...
//       ms from fork to the MapNotify of the first top-level window (and to the
//       first damage inside it); with --rss-after, the resident memory MS ms later.
//   xprobe keydamage [--title T] [--drills N] -- program args...
//       Space starts a drill, 99 letters are timed from the XTest press to the
//       first XDamage report inside the window; the 100th ends the drill and the
//       boxes that follow are dismissed with Return. Repeated N times. With
//       --plain K: K letters timed, no drill (for the bare window).
//   xprobe keycpu [--title T] [--returns N] [--drills N] -- program args...
//       CPU time of the child while it takes Space, 100 letters and the Returns
//       that dismiss the result boxes; with --returns, no box is awaited and N
//       Returns go to the window instead (for a window that shows none). With
//       --drills N (2 unless given), N drills in a row: the first one's time, and
//       the median of the later ones.
//
// --title T: the first top-level window must have T in its name (a name prompt
// in its place is an error).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "xprobe: %s\n", why.c_str());
    std::exit(2);
}

struct Options
{
    std::string mode;
    std::string title;
    int rssAfterMs = -1;
    int drills = 2;
    int plain = 0;
    int returns = -1;
    char **argv = nullptr;
};

struct DamageReport
{
    double at;
    XRectangle area; // in root coordinates
};

class Probe
{
public:
    explicit Probe(const Options &o) : m_Opt(o)
    {
        m_Dpy = XOpenDisplay(nullptr);
        if (!m_Dpy)
            die("cannot open the display");
        m_Root = DefaultRootWindow(m_Dpy);
        int ev = 0, err = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(m_Dpy, &m_DamageEvent, &err))
            die("no DAMAGE extension");
        if (!XTestQueryExtension(m_Dpy, &ev, &err, &major, &minor))
            die("no XTEST extension");
        XSelectInput(m_Dpy, m_Root, SubstructureNotifyMask);
        // Damage on the root reports drawing into every window on the screen.
        m_RootDamage = XDamageCreate(m_Dpy, m_Root, XDamageReportRawRectangles);
        m_NetWmName = XInternAtom(m_Dpy, "_NET_WM_NAME", False);
        m_Utf8 = XInternAtom(m_Dpy, "UTF8_STRING", False);
        XSync(m_Dpy, False);
        drain(0);
    }

    ~Probe()
    {
        stopChild();
        if (m_Dpy)
            XCloseDisplay(m_Dpy);
    }

    int run()
    {
        start();
        const Window w = waitFirstMap(20000);
        if (m_Opt.mode == "mapwait")
            return mapwait(w);
        if (m_Opt.mode == "keydamage")
            return keydamage(w);
        if (m_Opt.mode == "keycpu")
            return keycpu(w);
        die("unknown mode " + m_Opt.mode);
    }

private:
    // --- the child ----------------------------------------------------------------

    void start()
    {
        m_Start = nowMs();
        m_Child = fork();
        if (m_Child < 0)
            die("fork failed");
        if (m_Child == 0) {
            execvp(m_Opt.argv[0], m_Opt.argv);
            std::fprintf(stderr, "xprobe: cannot run %s: %s\n", m_Opt.argv[0], std::strerror(errno));
            _exit(127);
        }
    }

    bool childAlive()
    {
        if (m_Child <= 0)
            return false;
        int status = 0;
        if (waitpid(m_Child, &status, WNOHANG) == m_Child) {
            m_Child = -1;
            return false;
        }
        return true;
    }

    void stopChild()
    {
        if (m_Child <= 0)
            return;
        kill(m_Child, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(m_Child, nullptr, WNOHANG) == m_Child) {
                m_Child = -1;
                return;
            }
            usleep(10000);
        }
        kill(m_Child, SIGKILL);
        waitpid(m_Child, nullptr, 0);
        m_Child = -1;
    }

    // CPU time of the whole child (every thread, the ended ones included), in ms.
    double childCpuMs()
    {
        clockid_t cid;
        if (clock_getcpuclockid(m_Child, &cid) != 0)
            die("no CPU clock of the child");
        timespec t{};
        clock_gettime(cid, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }

    long rssKb()
    {
        std::ifstream f("/proc/" + std::to_string(m_Child) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return -1;
    }

    // --- X events -----------------------------------------------------------------

    // Waits up to `ms` for one event; false on timeout.
    bool nextEvent(XEvent &e, double ms)
    {
        const double until = nowMs() + ms;
        while (!XPending(m_Dpy)) {
            const double left = until - nowMs();
            if (left <= 0)
                return false;
            pollfd p{ConnectionNumber(m_Dpy), POLLIN, 0};
            poll(&p, 1, int(std::min(left, 50.0)) + 1);
            if (!childAlive())
                die("the program ended");
        }
        XNextEvent(m_Dpy, &e);
        handle(e);
        return true;
    }

    // Keeps the bookkeeping of every event: top-level windows, damage.
    void handle(const XEvent &e)
    {
        if (e.type == MapNotify && e.xmap.event == m_Root && !e.xmap.override_redirect) {
            m_Mapped.push_back(e.xmap.window);
        } else if (e.type == UnmapNotify && e.xunmap.event == m_Root) {
            m_Mapped.erase(std::remove(m_Mapped.begin(), m_Mapped.end(), e.xunmap.window), m_Mapped.end());
        } else if (e.type == DestroyNotify && e.xdestroywindow.event == m_Root) {
            m_Mapped.erase(std::remove(m_Mapped.begin(), m_Mapped.end(), e.xdestroywindow.window),
                           m_Mapped.end());
        } else if (e.type == m_DamageEvent + XDamageNotify) {
            const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(e);
            m_Damage.push_back({nowMs(), d.area});
        }
    }

    void drain(double quietMs)
    {
        XEvent e;
        while (nextEvent(e, quietMs)) {
        }
    }

    std::string windowName(Window w)
    {
        Atom type;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        std::string name;
        if (XGetWindowProperty(m_Dpy, w, m_NetWmName, 0, 1024, False, m_Utf8, &type, &format, &n, &after, &data)
                == Success
            && data) {
            name.assign(reinterpret_cast<char *>(data), n);
            XFree(data);
        }
        if (name.empty()) {
            char *wm = nullptr;
            if (XFetchName(m_Dpy, w, &wm) && wm) {
                name = wm;
                XFree(wm);
            }
        }
        return name;
    }

    XRectangle geometryOf(Window w)
    {
        XWindowAttributes a{};
        XGetWindowAttributes(m_Dpy, w, &a);
        return XRectangle{short(a.x), short(a.y), (unsigned short)a.width, (unsigned short)a.height};
    }

    static bool inside(const XRectangle &r, const XRectangle &win)
    {
        return r.x < win.x + win.width && win.x < r.x + r.width && r.y < win.y + win.height
               && win.y < r.y + r.height;
    }

    Window waitFirstMap(double ms)
    {
        const double until = nowMs() + ms;
        XEvent e;
        while (m_Mapped.empty()) {
            if (!nextEvent(e, until - nowMs()))
                die("no window mapped in time");
        }
        m_MapAt = nowMs();
        const Window w = m_Mapped.front();
        const std::string name = windowName(w);
        if (!m_Opt.title.empty() && name.find(m_Opt.title) == std::string::npos)
            die("the first window is \"" + name + "\", not one named \"" + m_Opt.title + "\"");
        m_Damage.clear();
        return w;
    }

    // ms after `since` of the first damage inside `win`, or nothing within `ms`.
    std::optional<double> firstDamageIn(const XRectangle &win, double since, double ms)
    {
        const double until = nowMs() + ms;
        XEvent e;
        for (;;) {
            for (const DamageReport &d : m_Damage)
                if (d.at >= since && inside(d.area, win))
                    return d.at - since;
            m_Damage.clear();
            if (!nextEvent(e, until - nowMs()))
                return std::nullopt;
        }
    }

    // Waits until nothing is damaged for `quietMs`; returns the damage inside `win`
    // seen meanwhile (pixels, summed over the reports) and the time of the last one.
    long settle(const XRectangle &win, double quietMs, double *last = nullptr)
    {
        long pixels = 0;
        double lastAt = 0;
        const auto take = [&] {
            for (const DamageReport &d : m_Damage)
                if (inside(d.area, win)) {
                    pixels += long(d.area.width) * d.area.height;
                    lastAt = d.at;
                }
            m_Damage.clear();
        };
        take();
        drainUntilQuiet(quietMs, take);
        if (last)
            *last = lastAt;
        return pixels;
    }

    template<class F>
    void drainUntilQuiet(double quietMs, F take)
    {
        XEvent e;
        while (nextEvent(e, quietMs))
            take();
        take();
    }

    void focus(Window w)
    {
        XSetInputFocus(m_Dpy, w, RevertToParent, CurrentTime);
        XSync(m_Dpy, False);
    }

    void key(KeySym sym, bool press)
    {
        const KeyCode code = XKeysymToKeycode(m_Dpy, sym);
        XTestFakeKeyEvent(m_Dpy, code, press ? True : False, CurrentTime);
        XFlush(m_Dpy);
    }

    void tap(KeySym sym)
    {
        key(sym, true);
        key(sym, false);
    }

    // Dismisses with Return every box that comes up over `main` until none comes
    // for `quietMs`. Returns how many there were.
    int dismissBoxes(Window main, double firstWaitMs, double quietMs)
    {
        int count = 0;
        XEvent e;
        double wait = firstWaitMs;
        for (;;) {
            const auto isBox = [&](Window w) { return w != main; };
            const double until = nowMs() + wait;
            Window box = 0;
            while (!box) {
                for (Window w : m_Mapped)
                    if (isBox(w))
                        box = w;
                if (box || !nextEvent(e, until - nowMs()))
                    break;
            }
            if (!box)
                return count;
            // Let the box take its first paint and focus before the key.
            drain(30);
            focus(box);
            tap(XK_Return);
            const double gone = nowMs() + 5000;
            while (std::find(m_Mapped.begin(), m_Mapped.end(), box) != m_Mapped.end()) {
                if (!nextEvent(e, gone - nowMs()))
                    die("a box did not close on Return");
            }
            ++count;
            wait = quietMs;
        }
    }

    static KeySym letter(int i)
    {
        static const char kLetters[] = "qwertyuiopasdfghjklzxcvbnm";
        return XStringToKeysym(std::string(1, kLetters[i % 26]).c_str());
    }

    // --- the three measurements ---------------------------------------------------

    int mapwait(Window w)
    {
        std::printf("map_ms %.3f\n", m_MapAt - m_Start);
        // CLOCK_MONOTONIC times, to line the map up with a trace (perf record -k mono).
        std::printf("fork_mono_ms %.3f\nmap_mono_ms %.3f\nchild_pid %d\n", m_Start, m_MapAt, int(m_Child));
        const XRectangle win = geometryOf(w);
        if (const auto paint = firstDamageIn(win, m_MapAt, 3000))
            std::printf("first_paint_ms %.3f\n", m_MapAt - m_Start + *paint);
        if (m_Opt.rssAfterMs >= 0) {
            const double until = m_MapAt + m_Opt.rssAfterMs;
            XEvent e;
            while (nowMs() < until)
                nextEvent(e, until - nowMs());
            std::printf("rss_kb %ld\n", rssKb());
        }
        std::printf("window %dx%d\n", win.width, win.height);
        return 0;
    }

    int keydamage(Window main)
    {
        settle(geometryOf(main), 300);
        dismissBoxes(main, 200, 200); // the companions, when the profile shows them
        const XRectangle win = geometryOf(main);
        std::vector<double> lat, full;
        std::vector<long> px;
        // One timed key: press, the first damage, the rest of its damage, release.
        const auto timeKey = [&](KeySym k) {
            m_Damage.clear();
            const double t = nowMs();
            key(k, true);
            const auto first = firstDamageIn(win, t, 2000);
            if (!first)
                die("a key press changed nothing on screen");
            double last = 0;
            const long pixels = settle(win, 8, &last);
            key(k, false);
            settle(win, 5);
            lat.push_back(*first);
            full.push_back(std::max(*first, last - t));
            px.push_back(pixels);
        };
        if (m_Opt.plain > 0) {
            focus(main);
            for (int i = 0; i < m_Opt.plain; ++i)
                timeKey(letter(i));
        }
        for (int d = 0; d < m_Opt.drills && m_Opt.plain == 0; ++d) {
            focus(main);
            tap(XK_space);
            settle(win, 150);
            for (int i = 0; i < 99; ++i)
                timeKey(letter(i));
            tap(letter(99));
            if (dismissBoxes(main, 5000, 700) == 0)
                die("no result box after the 100th key");
            settle(win, 200);
        }
        const auto pct = [](std::vector<double> v, double q) {
            std::sort(v.begin(), v.end());
            return v[std::min(v.size() - 1, size_t(q * (v.size() - 1) + 0.5))];
        };
        std::vector<double> pxd(px.begin(), px.end());
        std::printf("keys %zu\n", lat.size());
        std::printf("key_median_ms %.3f\nkey_p90_ms %.3f\n", pct(lat, 0.5), pct(lat, 0.9));
        std::printf("key_done_median_ms %.3f\nkey_done_p90_ms %.3f\n", pct(full, 0.5), pct(full, 0.9));
        std::printf("key_pixels_median %.0f\n", pct(pxd, 0.5));
        std::printf("window %dx%d\n", win.width, win.height);
        return 0;
    }

    int keycpu(Window main)
    {
        settle(geometryOf(main), 300);
        dismissBoxes(main, 200, 200);
        settle(geometryOf(main), 300);
        // The first drill of a run pays what a process does once (fonts, glyphs,
        // the icon theme, the history database); the later ones show a drill alone.
        std::vector<double> cpu;
        int boxes = 0;
        const double t0 = nowMs();
        for (int d = 0; d < std::max(1, m_Opt.drills); ++d) {
            const double cpu0 = childCpuMs();
            focus(main);
            tap(XK_space);
            drain(20);
            for (int i = 0; i < 100; ++i) {
                tap(letter(i));
                drain(15);
            }
            if (m_Opt.returns < 0) {
                const int n = dismissBoxes(main, 3000, 700);
                if (n == 0)
                    die("no result box after the 100th key");
                if (d == 0)
                    boxes = n;
            } else {
                for (int i = 0; i < m_Opt.returns; ++i) {
                    drain(30);
                    focus(main);
                    tap(XK_Return);
                }
                drain(700);
            }
            drain(200);
            cpu.push_back(childCpuMs() - cpu0);
        }
        std::printf("drill_cpu_ms %.3f\nwall_ms %.0f\nboxes %d\n", cpu[0], nowMs() - t0, boxes);
        if (cpu.size() > 1) {
            std::vector<double> later(cpu.begin() + 1, cpu.end());
            std::sort(later.begin(), later.end());
            std::printf("later_drill_cpu_ms %.3f\n", later[later.size() / 2]);
        }
        return 0;
    }

    Options m_Opt;
    Display *m_Dpy = nullptr;
    Window m_Root = 0;
    Damage m_RootDamage = 0;
    int m_DamageEvent = 0;
    Atom m_NetWmName = 0, m_Utf8 = 0;
    pid_t m_Child = -1;
    double m_Start = 0, m_MapAt = 0;
    std::vector<Window> m_Mapped;
    std::vector<DamageReport> m_Damage;
};

Options parse(int argc, char **argv)
{
    Options o;
    if (argc < 2)
        die("usage: xprobe mapwait|keydamage|keycpu [options] -- program args...");
    o.mode = argv[1];
    int i = 2;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&] {
            if (i + 1 >= argc)
                die(a + " needs a value");
            return std::string(argv[++i]);
        };
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--title")
            o.title = value();
        else if (a == "--rss-after")
            o.rssAfterMs = std::stoi(value());
        else if (a == "--drills")
            o.drills = std::stoi(value());
        else if (a == "--plain")
            o.plain = std::stoi(value());
        else if (a == "--returns")
            o.returns = std::stoi(value());
        else
            die("unknown option " + a);
    }
    if (i >= argc)
        die("no program given");
    o.argv = argv + i;
    return o;
}

} // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    Probe p(o);
    const int rc = p.run();
    std::fflush(stdout);
    return rc;
}
