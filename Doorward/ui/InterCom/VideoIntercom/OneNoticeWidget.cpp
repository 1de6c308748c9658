/*
 * Builds a row of fixed size and fills it from a notice record. The constructor lays out the
 * labels and puts the row's own event filter on them and on itself, so a press passes through
 * eventFilter, which emits SignalClick with the GUID that SetNoticeInfo stored last. The filter
 * compares a press with the one before it, so that one physical press gives one signal. The time
 * text depends on the current day of IntercomClock; a static form that takes the day as an
 * argument holds the rules.
 */
#include "ui/InterCom/VideoIntercom/OneNoticeWidget.h"
#include "ui/MainFrame/ModuleFont.h"

#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"
#include "ui/InterCom/VideoIntercom/IntercomClock.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/Label.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Doorward {

namespace {

// The text is looked up in the translation context COneNoticeWidgetUI, not in that of the class,
// so a translation filed under the class name is not found. The parent owns the label.
TesselGUIToolkit::CLabel* MakeLabel(QWidget* parent, const char* name, const char* text, bool bold)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetText(QCoreApplication::translate("COneNoticeWidgetUI", text));
    if (bold) {
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
    }
    return label;
}

// The label shows a few names on its one line; a notice to thousands of households would
// otherwise lay out every name on every paint.
constexpr int kShownReceiverChars = 200;

} // namespace

COneNoticeWidget::COneNoticeWidget(QWidget* parent) : QWidget(parent)
{
    // The row is small and fixed: long texts are cut at its edge rather than widening it.
    const QFont small = ScaledFont(font(), 0.8);
    setFont(small);
    m_pLabelTheme = MakeLabel(this, "m_pLabelTheme", "Theme", true);
    m_pLabelInfoType = MakeLabel(this, "m_pLabelInfoType", "InfoType", true);
    m_pLabelSubject = MakeLabel(this, "m_pLabelSubject", "Subject", true);
    m_pLabelSubject->setFixedWidth(176);
    m_pLabelSubject->setWordWrap(false);
    m_pLabelTime = MakeLabel(this, "m_pLabelTime", "Time", false);
    // A whole date fits beside the receivers' fixed width.
    m_pLabelTime->setFont(ScaledFont(small, 0.88));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_pTextDetail = MakeLabel(this, "m_pTextDetail", "Detail", false);
    // Ignored makes the layout disregard the width of the text, so a long subject or content takes
    // the room that is left instead of asking for more.
    for (QLabel* label : {static_cast<QLabel*>(m_pLabelTheme), static_cast<QLabel*>(m_pTextDetail)})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    top->addWidget(m_pLabelTheme, 1);
    top->addWidget(m_pLabelInfoType);
    rows->addLayout(top);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(1);
    middle->addWidget(m_pLabelSubject);
    middle->addWidget(m_pLabelTime, 1, Qt::AlignRight);
    rows->addLayout(middle);
    rows->addWidget(line);
    rows->addWidget(m_pTextDetail);
    // The row watches itself for presses on its margins. The separator line is not in the list: a
    // plain frame ignores the press, which then goes on to the row as its parent.
    for (QObject* watched : std::initializer_list<QObject*>{m_pLabelSubject, m_pLabelTime, m_pLabelTheme,
                                                            m_pLabelInfoType, m_pTextDetail, this})
        watched->installEventFilter(this);
    m_pTextDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFixedSize(248, 60);
}

COneNoticeWidget::~COneNoticeWidget() = default;

void COneNoticeWidget::SetNoticeInfo(const NoticeInfo& notice)
{
    m_strGUID = notice.GUIID;
    // The labels' names do not tell what they show: m_pLabelSubject holds the receivers,
    // m_pLabelTheme the subject.
    m_pLabelSubject->SetText(NoticeInfoUnion::ReceiverNames(notice.Receiver, kShownReceiverChars));
    m_pLabelTheme->SetText(TesselGUIToolkit::ConvertToUnicode(notice.Subject, nullptr));
    m_pLabelInfoType->SetText(QStringLiteral("[") + GetInfoTypeText(notice.InfoType) + QStringLiteral("]"));
    m_pTextDetail->SetText(TesselGUIToolkit::ConvertToUnicode(notice.Content, nullptr));
    // Worked out once, here: a row still on screen after midnight keeps its old text until
    // SetNoticeInfo is called again.
    m_pLabelTime->SetText(GetTimeText(static_cast<time_t>(notice.SendTime)));
}

bool COneNoticeWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // A press a label does not take is handed on to this widget as a copy of the event
        // (same time, same screen point): it is reported once.
        const auto* press = static_cast<QMouseEvent*>(event);
        // For example, a press on a label at time 5000 sets m_bLabelPress and emits; its copy then
        // arrives at the row with time 5000 and the same point, and is dropped. A second click has
        // a later time and is reported again.
        const bool handedOn = watched == this && m_bLabelPress && press->timestamp() == m_nLastPressTime &&
                              press->globalPos() == m_lastPressPos;
        // The three fields are updated only after handedOn has been worked out, since that test
        // needs the values of the previous press.
        m_bLabelPress = watched != this;
        m_nLastPressTime = press->timestamp();
        m_lastPressPos = press->globalPos();
        if (!handedOn)
            emit SignalClick(QString::fromStdString(m_strGUID));
    }
    // False lets the press go on to its widget; true would swallow it.
    return false;
}

QString COneNoticeWidget::GetInfoTypeText(int nType)
{
    return NoticeInfoUnion::InfoTypeText(nType);
}

// Numbered as QDate::dayOfWeek() does, Monday 1 to Sunday 7; other numbers give an empty text.
QString COneNoticeWidget::GetWeekDayText(int nDay)
{
    switch (nDay) {
    case 1:
        return tr("Monday");
    case 2:
        return tr("Tuesday");
    case 3:
        return tr("Wednesday");
    case 4:
        return tr("Thursday");
    case 5:
        return tr("Friday");
    case 6:
        return tr("Saturday");
    case 7:
        return tr("Sunday");
    default:
        return QString();
    }
}

QString COneNoticeWidget::GetTimeText(time_t tTime) const
{
    return GetTimeText(tTime, QDateTime::fromSecsSinceEpoch(IntercomClock().Now()).date());
}

QString COneNoticeWidget::GetTimeText(time_t tTime, const QDate& today)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(tTime));
    const QDate day = when.date();
    if (day == today)
        return when.toString(QStringLiteral("HH:mm"));
    // Tested before the week rule: on a Tuesday, Monday's notice reads "Yesterday" and not
    // "Monday".
    if (day.addDays(1) == today)
        return tr("Yesterday");
    const qint64 back = day.daysTo(today);
    // On a Thursday (4), Monday lies 3 days back, and 4 > 3 gives its name; the Sunday before lies
    // 4 back, and 4 > 4 fails, so the date is shown. A day after today has a negative distance and
    // also gets the date.
    if (back >= 0 && today.dayOfWeek() > back)
        return GetWeekDayText(day.dayOfWeek());
    return day.toString(QStringLiteral("yyyy/M/d"));
}

} // namespace Doorward
