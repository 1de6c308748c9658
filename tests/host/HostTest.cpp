#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "TempHome.h"

namespace {

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun RunHost(const QStringList& args)
{
    QProcess p;
    p.setProgram(DoorwardTest::BinDir() + QStringLiteral("/doorward-host"));
    p.setArguments(args);
    p.start();
    HostRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class HostTest : public DoorwardTest::CTempHomeTest {
protected:
    QStringList Args(const QString& plugin) const
    {
        return {QStringLiteral("--smoke"), QStringLiteral("--data"), m_home.Path(), QStringLiteral("--module"), plugin};
    }
};

TEST_F(HostTest, RefusesWhatIsNotTheModule)
{
    const QString notAPlugin = m_home.Path() + QStringLiteral("notes.so");
    {
        QFile f(notAPlugin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text, not a library\n");
    }
    struct Row {
        const char* name;
        QString plugin;
        const char* message;
    };
    const Row rows[] = {
        {"missing file", m_home.Path() + QStringLiteral("nowhere/libDoorward.so"), "module not found"},
        {"not a plugin", notAPlugin, "is not a Qt plugin"},
        {"other interface id", DoorwardTest::BinDir() + QStringLiteral("/libFakeOtherIidPlugin.so"),
         "is not the Doorward module (its interface id is \"org.example.Other\")"},
        {"no host interface", DoorwardTest::BinDir() + QStringLiteral("/libFakeNoInterfacePlugin.so"),
         "does not serve the interface com.orvane.IClientAppPluginAPI/1.1.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HostRun r = RunHost(Args(row.plugin));
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.message))) << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("Loaded module")));
    }
}

TEST_F(HostTest, LoadsTheModuleAndReportsItsStart)
{
    const HostRun r = RunHost(Args(DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("Data folder: ") + m_home.Path().chopped(1))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Site: Default site (5 devices)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Loaded module Doorward from"))) << r.out.toStdString();
    // Start-up has no subsystems yet, so the module reports that it did not start.
    EXPECT_TRUE(r.out.contains(QStringLiteral("The module did not start.")));
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
}

TEST_F(HostTest, RejectsABrokenSiteFile)
{
    const QString site = m_home.Path() + QStringLiteral("site.json");
    {
        QFile f(site);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ \"devices\": [ { \"name\": \"no guid\" } ] }");
    }
    QStringList args = Args(DoorwardTest::BinDir() + QStringLiteral("/libDoorward.so"));
    args << QStringLiteral("--site") << site;
    const HostRun r = RunHost(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("device 1 has no \"guid\""))) << r.err.toStdString();
}

} // namespace
