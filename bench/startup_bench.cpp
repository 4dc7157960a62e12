// Start-up to the first paint, on a real X display (run it under xvfb-run): from just before
// the program is started to the X server's first report of a drawing into one of its top-level
// windows (the DAMAGE extension), for kitvane on a normal start and for the smallest Qt Widgets
// program that shows a window of the main window's size, which this benchmark itself becomes
// when started with --empty-window. Each figure is a ratio measured in the same run:
// - small folders, and 100,000 files in the type 1 folder: kitvane against the empty window (the
//   lists are read once the window has been drawn, so a large folder no longer delays it);
// - a 50 MB info folder text in KVSET.KVD (a damaged file, say), or a 50 MB value in the last
//   profile: kitvane against itself on the same start with a short text there.
// The time to the first mapped window is reported beside the first two, and for small folders
// also the time of the same empty window showing one line of text in kitvane's font
// (--text-window): the part of kitvane's start that any window with text pays, for fonts.
// Usage: startup_bench <kitvane binary> [benchmark flags]
#include "ratio.h"

#include <benchmark/benchmark.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

#include <cstring>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string kitvane_binary;
std::string empty_binary;  // this benchmark's own binary, started with --empty-window
const char* const kEmptyWindowFlag = "--empty-window";
const char* const kTextWindowFlag = "--text-window";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The baseline program: a window of the main window's size, shown and nothing more; or, with
// `text`, showing that one line in the font kitvane sets.
int show_empty_window(int argc, char** argv, const char* text) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(721, 534);
    if (text) {
        QFont font = QApplication::font();
        if (const QString narrow = QStringLiteral("DejaVu Sans Condensed"); QFontDatabase::hasFamily(narrow))
            font.setFamily(narrow);
        font.setPointSize(8);
        QApplication::setFont(font);
        auto* line = new QLabel(QString::fromUtf8(text), &window);
        line->move(8, 8);
    }
    window.show();
    return QApplication::exec();
}

struct StartTimes {
    double mapped = -1;   // the first top-level window mapped
    double painted = -1;  // the first drawing into a top-level window
};

// Starts `program` (with `argument`, if any) with `home` as its home and waits until the X
// server reports a drawing into one of its top-level windows; a time stays negative when that
// did not happen within 30 s.
StartTimes time_start(const std::string& program, const char* argument, const std::string& home) {
    StartTimes times;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    // The server may still be busy closing the last program's connection: try again a little.
    for (int tries = 0; xcb_connection_has_error(x) && tries < 50; ++tries) {
        xcb_disconnect(x);
        ::usleep(20'000);
        x = xcb_connect(nullptr, nullptr);
    }
    if (const int error = xcb_connection_has_error(x); error != 0) {
        std::fprintf(stderr, "cannot connect to the X display (%d)\n", error);
        xcb_disconnect(x);
        return times;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "the X display has no DAMAGE extension\n");
        xcb_disconnect(x);
        return times;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));

    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        ::execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const int fd = xcb_get_file_descriptor(x);
    while (times.painted < 0 && seconds(Clock::now() - start) < 30) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 100);
            continue;
        }
        const int type = event->response_type & 0x7f;
        const double now = seconds(Clock::now() - start);
        if (type == XCB_CREATE_NOTIFY) {
            // Every new top-level window is watched for drawings from the moment it exists.
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(x);
        } else if (type == XCB_MAP_NOTIFY && times.mapped < 0) {
            times.mapped = now;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            times.painted = now;
        }
        free(event);
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    xcb_disconnect(x);
    return times;
}

void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Where a start's one huge value stands.
// InfoFolderUnended: KVSET.KVD without its line end, which the start-up writes back whole.
enum class Huge { Nothing, InfoFolder, GameName, Type1Folder, InfoFolderUnended };

// A program folder holding a copy of kitvane and a normal start on a profile whose type 1
// folder holds `files` files; `huge` is a value of `huge_length` characters.
struct ProgramFolder {
    explicit ProgramFolder(int files, Huge huge = Huge::Nothing, std::size_t huge_length = 0) {
        char pattern[] = "/tmp/kitvane-startup-XXXXXX";
        root = ::mkdtemp(pattern);
        fs::create_directories(root / "maps");
        fs::create_directories(root / "off");
        fs::create_directories(root / "info");
        fs::copy_file(kitvane_binary, root / "kitvane");
        fs::permissions(root / "kitvane", fs::perms::owner_all);
        for (int i = 0; i < files; ++i)
            ::close(::open((root / "maps" / ("addon" + std::to_string(i) + ".pak")).c_str(),
                           O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        const std::string filler(huge_length, 'a');
        const std::string game = huge == Huge::GameName ? filler : "Game";
        const std::string type1_folder = (root / "maps").string() + (huge == Huge::Type1Folder ? "/" + filler : "");
        write_file(root / "last.KVF", "\"/bin/true\"\r\n\"" + (root / "off").string() + "\"\r\n\"" + game +
                                          "\"\r\n\"Maps\",\"" + type1_folder +
                                          "\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n\"\",\"\"\r\n");
        write_file(root / "KitvaneUSRD.Dat", "#2026-01-01#,\"" + (root / "last.KVF").string() + "\"\r\n");
        const bool huge_info = huge == Huge::InfoFolder || huge == Huge::InfoFolderUnended;
        const std::string info = (root / "info").string() + (huge_info ? "/" + filler : "") + "/";
        info_folder_file = "\"" + info + (huge == Huge::InfoFolderUnended ? "\"" : "\"\r\n");
        write_file(root / "KVSET.KVD", info_folder_file);
    }
    ~ProgramFolder() { fs::remove_all(root); }
    // KVSET.KVD as it was made, which a start may have written over.
    void restore_info_folder_file() const { write_file(root / "KVSET.KVD", info_folder_file); }
    fs::path root;
    std::string info_folder_file;
};

void BM_StartUp(benchmark::State& state) {
    const int files = int(state.range(0));
    ProgramFolder program(files);
    double baseline = 0;
    double measured = 0;
    double baseline_mapped = 0;
    double measured_mapped = 0;
    double text_window = 0;
    for (auto _ : state) {
        if (files < 1000)
            text_window += time_start(empty_binary, kTextWindowFlag, program.root.string()).painted;
        const StartTimes empty = time_start(empty_binary, kEmptyWindowFlag, program.root.string());
        const StartTimes kitvane = time_start((program.root / "kitvane").string(), nullptr, program.root.string());
        if (empty.painted < 0 || kitvane.painted < 0) {
            state.SkipWithError("no window was painted");
            break;
        }
        baseline += empty.painted;
        measured += kitvane.painted;
        baseline_mapped += empty.mapped;
        measured_mapped += kitvane.mapped;
        state.SetIterationTime(kitvane.painted);
    }
    kitvane::bench::report_ratio(state, {"empty_window_ms", baseline}, {"kitvane_ms", measured}, 1000);
    const double n = double(state.iterations());
    state.counters["empty_window_mapped_ms"] = 1000 * baseline_mapped / n;
    state.counters["kitvane_mapped_ms"] = 1000 * measured_mapped / n;
    if (text_window > 0)
        state.counters["text_window_ms"] = 1000 * text_window / n;
}
BENCHMARK(BM_StartUp)->Arg(10)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One huge value against the same start without it, both run in every iteration so that the
// machine's noise falls on both alike.
void BM_StartUpWithAHugeValue(benchmark::State& state) {
    const auto huge = Huge(state.range(0));
    constexpr std::size_t kHugeLength = 50u << 20;
    ProgramFolder plain(10);
    ProgramFolder program(10, huge, kHugeLength);
    double baseline = 0;
    double measured = 0;
    for (auto _ : state) {
        plain.restore_info_folder_file();
        program.restore_info_folder_file();
        const double small = time_start((plain.root / "kitvane").string(), nullptr, plain.root.string()).painted;
        const double large = time_start((program.root / "kitvane").string(), nullptr, program.root.string()).painted;
        if (small < 0 || large < 0) {
            state.SkipWithError("no window was painted");
            break;
        }
        baseline += small;
        measured += large;
        state.SetIterationTime(large);
    }
    kitvane::bench::report_ratio(state, {"short_value_ms", baseline}, {"huge_value_ms", measured}, 1000);
}
BENCHMARK(BM_StartUpWithAHugeValue)
    // 1: the info folder text, 2: the game name, 3: the type 1 folder, 4: the info folder text
    // in a KVSET.KVD without its line end
    ->ArgName("huge")
    ->DenseRange(int(Huge::InfoFolder), int(Huge::InfoFolderUnended))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], kEmptyWindowFlag) == 0)
        return show_empty_window(argc, argv, nullptr);
    if (argc >= 2 && std::strcmp(argv[1], kTextWindowFlag) == 0)
        return show_empty_window(argc, argv, "Welcome To Kitvane 1.0");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <kitvane binary> [benchmark flags]\n", argv[0]);
        return 2;
    }
    kitvane_binary = fs::absolute(argv[1]).string();
    empty_binary = fs::canonical("/proc/self/exe").string();
    argv[1] = argv[0];
    argc -= 1;
    argv += 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
