#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The host's exit codes, as README.md lists them: a refusal (3, 4: the module said why) is told
// from a crash (5: a fatal signal while the host or the module ran).
enum HostExitCode {
    ExitOk = 0,
    ExitUsage = 1,
    ExitPlugin = 2,
    ExitNotStarted = 3,
    ExitImportFailed = 4,
    ExitCrashed = 5
};

// The most passages --generate-events makes in one run.
constexpr int kMaxGeneratedEvents = 100000;

// The host's command line, read and checked before anything starts. An option that is absent
// stays unset (std::nullopt, false); an option given with an empty value is set and empty.
struct HostOptions {
    // Why the command line cannot be followed (a bad or missing value, an unknown option); the
    // host then says so and exits with ExitUsage. Empty when the options are sound.
    QString error;
    // --help or --help-all: the host shows the help and exits.
    bool help = false;

    std::optional<QString> module;
    // The data folder as decoded from the command line; the host takes its exact bytes from
    // the arguments themselves, as a folder name need not be valid UTF-8.
    std::optional<QString> data;
    std::optional<QString> site;
    bool smoke = false;
    bool check = false;
    std::optional<QString> importDb;
    bool downloadAll = false;
    std::optional<QString> screenshot;
    std::optional<QString> page;
    std::optional<QString> tab;
    std::optional<QSize> windowSize;
    bool noSyncEvent = false;
    int generateEvents = 0;
    std::optional<int> clientLanguage;
    bool pulseAudio = false;
    std::optional<QString> stationCall;
    std::optional<QString> dialog;
    std::optional<QString> textReport;
    std::vector<int> refusedRights;

    // Without --smoke or --check the host shows the module's pages in its window.
    bool ShowsWindow() const { return !smoke && !check; }
};

// The window's size where no --size gives one and the screen holds it.
constexpr QSize kDefaultWindowSize(1600, 1000);

// How the host's window starts: its size, and whether it takes its screen, maximised.
struct WindowStart {
    QSize size;
    bool maximised = false;
};
// The start on a screen of that available geometry: the size --size gives; without one the
// default where the geometry holds it, and otherwise the geometry's size, maximised, so that the
// window's frame and title buttons lie on the screen and its pages scroll in it. An empty geometry
// (a platform without a screen of its own, as the offscreen one) holds any size.
WindowStart StartWindow(const HostOptions& options, const QRect& available);

// Reads the host's arguments (the program name first, as QCoreApplication::arguments() gives
// them); never exits.
HostOptions ReadOptions(const QStringList& arguments);

// Prints the help that --help (or --help-all) asks for and exits with 0.
[[noreturn]] void ShowHelp(const QStringList& arguments);
