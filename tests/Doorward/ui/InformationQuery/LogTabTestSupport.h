#pragma once

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "TesselGUIToolkit/Testing.h"

#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QByteArray>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFile>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace DoorwardTest {

// A cell as a spreadsheet-safe file shows it: a formula start behind one apostrophe.
inline std::string Neutralised(const std::string& cell)
{
    return !cell.empty() && std::string("=+-@").find(cell[0]) != std::string::npos ? "'" + cell : cell;
}

// One answer of the save dialog to a tab's Export: the file it then writes (empty: none) and the
// notice it shows (null: none).
struct ExportRow {
    const char* name;
    QString answer;
    QString written;
    const char* notice;
};

// What the intercom log tab tests share: the tab, made on first use, its span fields and
// buttons by object name, and the last notice shown.
template <class TabT> class CLogTabTest : public CAccessDBTest {
protected:
    // GUI test mode and the tab's log manager, started fresh, with no notice shown yet; at the
    // end the tab goes first, then its save hook, the manager and the GUI layer's test state.
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        StartGuiTestMode();
        StartLog();
        Info()->ClearNotices();
    }
    void TearDown() override
    {
        m_tab.reset();
        TabT::SetSaveFileHookForTesting(nullptr);
        StopLog();
        TesselGUIToolkit::Testing::Reset();
        CAccessDBTest::TearDown();
    }
    // The tab's log manager, started for the test and stopped after it.
    virtual void StartLog() = 0;
    virtual void StopLog() = 0;

    static Viewhub::CInformationMgr* Info()
    {
        return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    }
    TabT& Tab()
    {
        if (!m_tab)
            m_tab = std::make_unique<TabT>();
        return *m_tab;
    }
    void Span(int64_t from, int64_t to)
    {
        Tab()
            .template findChild<QDateTimeEdit*>(QStringLiteral("m_pdateStart"))
            ->setDateTime(QDateTime::fromSecsSinceEpoch(from));
        Tab()
            .template findChild<QDateTimeEdit*>(QStringLiteral("m_pdateEnd"))
            ->setDateTime(QDateTime::fromSecsSinceEpoch(to));
    }
    QString LastNotice() { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
    QPushButton* Button(const char* name) { return Tab().template findChild<QPushButton*>(QString::fromLatin1(name)); }
    static int64_t Noon() { return QDateTime(QDate(2026, 3, 29), QTime(12, 0, 0)).toSecsSinceEpoch(); }
    QString Folder() const { return QString::fromStdString(m_home.PathUtf8()) + QStringLiteral("/"); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The answers every tab's Export takes alike: cancelled, a suffix in capitals, none, and the
    // paths of 218 and 219 characters (the longest allowed and the first refused); the files are
    // stem and the long names in folder, succeeded the tab's notice of a written file.
    static std::vector<ExportRow> ExportNameRows(const QString& folder, const QString& stem, const char* succeeded)
    {
        const QString base = LongBase(folder);
        return {
            {"cancelled", QString(), QString(), nullptr},
            {"upper-case suffix", folder + stem + QStringLiteral(".CSV"), folder + stem + QStringLiteral(".CSV.csv"),
             succeeded},
            {"no suffix", folder + stem, folder + stem + QStringLiteral(".csv"), succeeded},
            {"218 characters", base + QStringLiteral(".csv"), base + QStringLiteral(".csv"), succeeded},
            {"219 characters", base + QStringLiteral("b.csv"), QString(),
             "The file path should be less than 219 characters.Exporting failed."},
        };
    }
    // The name of folder's file that with ".csv" is 218 characters long.
    static QString LongBase(const QString& folder)
    {
        return folder + QString(218 - folder.size() - 4, QLatin1Char('a'));
    }
    // Each row's answer given to the tab's Export through setHook: the notice shown and, where a
    // file is written, written(path) holds.
    void CheckExports(const std::vector<ExportRow>& rows, const std::function<void(std::function<QString()>)>& setHook,
                      const std::function<bool(const QString& path)>& written)
    {
        for (const ExportRow& r : rows) {
            SCOPED_TRACE(r.name);
            Info()->ClearNotices();
            setHook([&] { return r.answer; });
            QTest::mouseClick(Button("m_pbtnExport"), Qt::LeftButton);
            if (r.notice) {
                EXPECT_EQ(LastNotice(), QString::fromLatin1(r.notice));
            } else {
                EXPECT_TRUE(Info()->Notices().empty());
            }
            if (!r.written.isEmpty()) {
                EXPECT_TRUE(written(r.written));
            }
        }
    }

    // The tab's CSV controller writes the header alone for no records, and reports a missing
    // path, a folder that is not there and a full disk by their texts.
    template <class Controller, class R>
    static void CheckHeaderAloneAndFailures(const QString& folder, const QByteArray& header, const R& record)
    {
        {
            SCOPED_TRACE("an empty list writes the header alone");
            Controller c(nullptr);
            ASSERT_TRUE(c.Export(folder + QStringLiteral("empty.csv"), {}));
            EXPECT_EQ(Read(folder + QStringLiteral("empty.csv")), header);
        }
        struct Fail {
            const char* name;
            QString path;
            const char* error;
        };
        const Fail fails[] = {
            {"no path", QString(), "Please select the export file."},
            {"a folder that is not there", folder + QStringLiteral("none/x.csv"), "Open the file failed."},
            {"a full disk", QStringLiteral("/dev/full"), "Export template file failed."},
        };
        for (const Fail& f : fails) {
            SCOPED_TRACE(f.name);
            Controller c(nullptr);
            EXPECT_FALSE(c.Export(f.path, {record}));
            EXPECT_EQ(c.GetError(), QString::fromLatin1(f.error));
        }
    }

    std::unique_ptr<TabT> m_tab;
};

} // namespace DoorwardTest
