#pragma once

#include "AccessDBTestSupport.h"

#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <memory>

namespace DoorwardTest {

// What the intercom log tab tests share: the tab, made on first use, its span fields and
// buttons by object name, and the last notice shown.
template <class TabT> class CLogTabTest : public CAccessDBTest {
protected:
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

    std::unique_ptr<TabT> m_tab;
};

} // namespace DoorwardTest
