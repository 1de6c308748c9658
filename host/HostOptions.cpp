/*
 * Turns the host's argument list into a checked HostOptions value, prints the help and picks the
 * window's starting size. ReadOptions and ShowHelp each build an OptionSet and declare it in a
 * parser of their own, so the help lists the very options that are read. ReadOptions stops at the
 * first problem and leaves the reason in error, so a caller must look at error and help before it
 * uses the other fields. StartWindow works on the finished options and a screen geometry and keeps
 * no state.
 */
#include "HostOptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdlib>

namespace {

// The host's options, declared once for the reading and for the help.
struct OptionSet {
    // The third argument names the option's value and so makes the parser demand one; an option
    // declared without it, such as smoke, is a plain switch, and --smoke=1 is a parse error.
    QCommandLineOption module{QStringLiteral("module"), QStringLiteral("Path of the module to load."),
                              QStringLiteral("path")};
    QCommandLineOption data{QStringLiteral("data"), QStringLiteral("Data folder of the module."),
                            QStringLiteral("dir")};
    QCommandLineOption site{QStringLiteral("site"), QStringLiteral("Site file describing the simulated devices."),
                            QStringLiteral("file")};
    QCommandLineOption smoke{QStringLiteral("smoke"), QStringLiteral("Load, start and stop the module, then exit.")};
    QCommandLineOption check{QStringLiteral("check"),
                             QStringLiteral("Start the module, report its start and its data, shut it down and "
                                            "exit (0 when it started).")};
    QCommandLineOption importDb{QStringLiteral("import-db"),
                                QStringLiteral("After start-up, import an access-control database file through the "
                                               "module's database operation."),
                                QStringLiteral("path")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("After start-up, write a PNG of the window to FILE and exit."),
                                  QStringLiteral("file")};
    QCommandLineOption page{
        QStringLiteral("page"),
        QStringLiteral("Show the module page of this name first (an unknown name lists the names)."),
        QStringLiteral("name")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("Window size as WIDTHxHEIGHT (default 1600x1000, or on a smaller screen the "
                                           "screen's, maximised)."),
                            QStringLiteral("size")};
    QCommandLineOption downloadAll{QStringLiteral("download-all"),
                                   QStringLiteral("After start-up, download the permissions of every access group to "
                                                  "the simulated devices and print progress and results.")};
    QCommandLineOption noSync{QStringLiteral("no-sync-event"),
                              QStringLiteral("Leave the daily event synchronisation off after the start.")};
    // The limit in this text is a copy of kMaxGeneratedEvents, which ReadOptions enforces; change
    // both together.
    QCommandLineOption generate{QStringLiteral("generate-events"),
                                QStringLiteral("After start-up, let the simulated access controllers record COUNT "
                                               "passages (at most 100000), which reach the module as live alarms."),
                                QStringLiteral("count")};
    QCommandLineOption language{QStringLiteral("client-language"),
                                QStringLiteral("The client language the host reports to the module (default 0)."),
                                QStringLiteral("n")};
    QCommandLineOption pulse{QStringLiteral("pulse-audio"),
                             QStringLiteral("Intercom volumes act on the desktop's PulseAudio default speaker and "
                                            "microphone instead of the simulated sound card.")};
    QCommandLineOption tab{QStringLiteral("tab"),
                           QStringLiteral("Within the page shown first, show the tab of this text."),
                           QStringLiteral("TEXT")};
    QCommandLineOption stationCall{QStringLiteral("station-call"),
                                   QStringLiteral("A few seconds after the window shows, this intercom station "
                                                  "(GUID) calls the operator."),
                                   QStringLiteral("GUID")};
    QCommandLineOption dialog{
        QStringLiteral("dialog"),
        QStringLiteral("After the window shows, press these buttons (object names; a button box's: its accept "
                       "button) or tabs "
                       "(tab:TEXT) in turn, click a widget that opens no window (click:NAME), click the first row of "
                       "an item view (row:NAME) or "
                       "the row showing a text (row:NAME=TEXT), click a row's icon by its hint "
                       "(icon:NAME=HINT, or icon:NAME for the first icon), switch the main window's page "
                       "(page:NAME), pick a menu entry (menu:TEXT), type into a field (type:NAME=TEXT; "
                       "{data} stands for the data folder), present at the desk (desk:finger, desk:idcard, "
                       "desk:card=NUMBER, desk:swipe=NUMBER@DEVICE/READER) or wait for a "
                       "window (wait:NAME), each in the window the one before opened, "
                       "separated by commas."),
        QStringLiteral("steps")};
    QCommandLineOption textReport{QStringLiteral("text-report"),
                                  QStringLiteral("Write every text the window and its dialogs show, with the room "
                                                 "it has, to FILE, then exit."),
                                  QStringLiteral("file")};
    // The one option read with values(), so each time it is given counts; for the others that take
    // a value, value() returns the last one given.
    QCommandLineOption refuseRight{QStringLiteral("refuse-right"),
                                   QStringLiteral("Refuse the operator this access-control sub-right (may be "
                                                  "given more than once)."),
                                   QStringLiteral("n")};

    // The help lists the options in this order.
    void DeclareIn(QCommandLineParser& parser) const
    {
        parser.setApplicationDescription(QStringLiteral("Stand-in host for the Doorward access-control module."));
        parser.addHelpOption();
        // An option declared above but left out of this list would be refused as unknown on the
        // command line.
        parser.addOptions({tab, stationCall, dialog, textReport, refuseRight, module, data, site, smoke, check,
                           importDb, downloadAll, screenshot, page, size, noSync, generate, language, pulse});
    }
};

// value() alone gives an empty string both for an absent option and for one given empty, so
// isSet() decides first: without --page the result is nullopt, with --page= it is a set, empty
// string.
std::optional<QString> ValueOf(const QCommandLineParser& parser, const QCommandLineOption& option)
{
    if (!parser.isSet(option))
        return std::nullopt;
    return parser.value(option);
}

} // namespace

HostOptions ReadOptions(const QStringList& arguments)
{
    HostOptions options;
    const OptionSet set;
    QCommandLineParser parser;
    set.DeclareIn(parser);
    // parse() returns false where process() would print and exit. It comes before the help test,
    // so an unknown option next to --help is reported as an error and help stays false.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    // Tested before the values are checked: --help --size=abc gives the help, not a complaint
    // about the size.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        options.help = true;
        return options;
    }

    if (parser.isSet(set.size)) {
        // Only a small x separates. 800x600 gives the parts 800 and 600; for 800 alone value(1) is
        // an empty string, which toInt() turns into 0, so the range test below refuses it without
        // an index check.
        const QStringList parts = parser.value(set.size).split(QLatin1Char('x'));
        const int w = parts.value(0).toInt();
        const int h = parts.value(1).toInt();
        // The count catches 800x600x2, whose first two parts would pass as a size.
        if (parts.size() != 2 || w <= 0 || h <= 0) {
            options.error = QStringLiteral("bad window size %1 (expected WIDTHxHEIGHT)").arg(parser.value(set.size));
            return options;
        }
        options.windowSize = QSize(w, h);
    }
    if (parser.isSet(set.generate)) {
        bool ok = false;
        // toInt() gives 0 for a text that is no number, so ok tells that from a real 0, which is
        // allowed. The field holds the number even when it is refused, as with 200000; error is
        // what marks it as not to be used.
        options.generateEvents = parser.value(set.generate).toInt(&ok);
        if (!ok || options.generateEvents < 0 || options.generateEvents > kMaxGeneratedEvents) {
            options.error = QStringLiteral("bad event count %1 (expected 0 to %2)")
                                .arg(parser.value(set.generate))
                                .arg(kMaxGeneratedEvents);
            return options;
        }
    }
    for (const QString& right : parser.values(set.refuseRight)) {
        bool ok = false;
        options.refusedRights.push_back(right.toInt(&ok));
        if (!ok) {
            options.error = QStringLiteral("bad right %1 (expected a number)").arg(right);
            return options;
        }
    }
    // A language that is not a number is reported as 0, the default.
    if (parser.isSet(set.language))
        options.clientLanguage = parser.value(set.language).toInt();

    // From here on nothing can fail. Combinations are not judged: --smoke with --page, for
    // instance, sets both fields.
    options.module = ValueOf(parser, set.module);
    options.data = ValueOf(parser, set.data);
    options.site = ValueOf(parser, set.site);
    options.smoke = parser.isSet(set.smoke);
    options.check = parser.isSet(set.check);
    options.importDb = ValueOf(parser, set.importDb);
    options.downloadAll = parser.isSet(set.downloadAll);
    options.screenshot = ValueOf(parser, set.screenshot);
    options.page = ValueOf(parser, set.page);
    options.tab = ValueOf(parser, set.tab);
    options.noSyncEvent = parser.isSet(set.noSync);
    options.pulseAudio = parser.isSet(set.pulse);
    options.stationCall = ValueOf(parser, set.stationCall);
    options.dialog = ValueOf(parser, set.dialog);
    options.textReport = ValueOf(parser, set.textReport);
    return options;
}

WindowStart StartWindow(const HostOptions& options, const QRect& available)
{
    // A size asked for is used as it is, even when larger than the screen: 3000x2000 on a 1366x768
    // screen stays 3000x2000 and is not maximised.
    if (options.windowSize)
        return {*options.windowSize, false};
    // The empty geometry is tested first, as it would otherwise fall through to a maximised window
    // without a size. Both sides must hold the default: 1920x1040 gives 1600x1000, while 1920x950
    // is too low by 50 and gives 1920x950, maximised.
    if (available.isEmpty() ||
        (available.width() >= kDefaultWindowSize.width() && available.height() >= kDefaultWindowSize.height()))
        return {kDefaultWindowSize, false};
    return {available.size(), true};
}

void ShowHelp(const QStringList& arguments)
{
    const OptionSet set;
    QCommandLineParser parser;
    set.DeclareIn(parser);
    // Qt's own parser prints the help (with Qt's options for --help-all) and exits.
    parser.process(arguments);
    // process() returns when the arguments hold no help request and no error; this exit then keeps
    // the [[noreturn]] promise of the header.
    std::exit(ExitOk);
}
