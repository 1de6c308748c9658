/*
 * Adds a bar under the content of CBaseDialog, with the tip label taking the width that the
 * buttons leave. An event filter on the label takes over its painting when the text is too long,
 * while text() keeps the full message. Confirm and cancel start out connected to accept() and
 * reject(); ReConnect() replaces such a connection.
 */
#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

namespace {

// The tip line beside the buttons holds one line: a message longer than its room (a finger's
// success with its advice) shows its start with "…" and its whole text as tool tip, in the
// line's own colour. What it shows while shortened is kept in its property "shownText".
class CTipLineElide : public QObject {
public:
    using QObject::QObject;

    // Runs before the label handles its paint event: false lets QLabel paint itself, true means
    // the shortened text has been drawn in its place.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(object);
        if (!label || event->type() != QEvent::Paint)
            return false;
        const QString text = label->text();
        const QRect room = label->contentsRect();
        const QFontMetrics fm(label->font());
        // Rich, wrapped or multi-line text is left to QLabel, since cutting it by width could
        // split a tag or join lines.
        const bool plain = !label->wordWrap() && !Qt::mightBeRichText(text) && !text.contains(QLatin1Char('\n'));
        if (!plain || fm.horizontalAdvance(text) <= room.width()) {
            if (label->property("shownText").isValid()) {
                label->setProperty("shownText", QVariant());
                // The tool tip is cleared only if it is still the one set here, so a tip given by
                // other code in the meantime survives.
                if (label->toolTip() == m_strTip)
                    label->setToolTip(QString());
            }
            return false;
        }
        // Measured against the current width at each paint, so a resize adapts it: a text of 140
        // pixels is cut in a room of 100 and shown whole once the room reaches 140.
        const QString shown = fm.elidedText(text, Qt::ElideRight, room.width());
        label->setProperty("shownText", shown);
        m_strTip = text;
        label->setToolTip(text);
        QPainter painter(label);
        label->style()->drawItemText(&painter, room, int(label->alignment()), label->palette(), label->isEnabled(),
                                     shown, label->foregroundRole());
        return true;
    }

private:
    // The last tool tip set by the filter, kept to recognise it later.
    QString m_strTip;
};

} // namespace

CBaseDialogWithBottom::CBaseDialogWithBottom(QWidget* parent) : CBaseDialog(parent)
{
    m_pBottomBar = new QWidget(this);
    m_pBottomBar->setObjectName(QStringLiteral("BottomBar"));
    auto* layout = new QHBoxLayout(m_pBottomBar);
    layout->setContentsMargins(8, 4, 8, 8);
    m_pTipLabel = new QLabel(m_pBottomBar);
    m_pTipLabel->setObjectName(QStringLiteral("TipLabel"));
    // The label is the filter's parent, so the filter lives exactly as long as the label it
    // serves.
    m_pTipLabel->installEventFilter(new CTipLineElide(m_pTipLabel));
    // Never wider than the bar leaves it: a long message is shortened, not the buttons pushed.
    m_pTipLabel->setMinimumWidth(1);
    // Ignored makes the layout disregard the width the text asks for; the stretch of 1 then gives
    // the label the rest of the bar.
    m_pTipLabel->setSizePolicy(QSizePolicy::Ignored, m_pTipLabel->sizePolicy().verticalPolicy());
    layout->addWidget(m_pTipLabel, 1);
    m_pLeftBtn = new QPushButton(m_pBottomBar);
    m_pLeftBtn->setObjectName(QStringLiteral("LeftBtn"));
    m_pLeftBtn->setVisible(false);
    layout->addWidget(m_pLeftBtn);
    m_pConfirmBtn = new QPushButton(tr("OK"), m_pBottomBar);
    m_pConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    layout->addWidget(m_pConfirmBtn);
    m_pCancelBtn = new QPushButton(tr("Cancel"), m_pBottomBar);
    m_pCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(m_pCancelBtn);
    m_pMainLayout->addWidget(m_pBottomBar);

    connect(m_pConfirmBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

CBaseDialogWithBottom::~CBaseDialogWithBottom() = default;

QPushButton* CBaseDialogWithBottom::GetConfirmBtn() const
{
    return m_pConfirmBtn;
}
QPushButton* CBaseDialogWithBottom::GetCancelBtn() const
{
    return m_pCancelBtn;
}
QPushButton* CBaseDialogWithBottom::GetLeftBtn() const
{
    return m_pLeftBtn;
}
QLabel* CBaseDialogWithBottom::GetTipLabel() const
{
    return m_pTipLabel;
}
void CBaseDialogWithBottom::SetConfirmBtnVisible(bool visible)
{
    m_pConfirmBtn->setVisible(visible);
}
void CBaseDialogWithBottom::SetCancelBtnVisible(bool visible)
{
    m_pCancelBtn->setVisible(visible);
}
void CBaseDialogWithBottom::SetLeftBtnVisible(bool visible)
{
    m_pLeftBtn->setVisible(visible);
}
void CBaseDialogWithBottom::SetTipLabelVisible(bool visible)
{
    m_pTipLabel->setVisible(visible);
}
void CBaseDialogWithBottom::SetConfirmBtnText(const QString& text)
{
    m_pConfirmBtn->setText(text);
}

// Used to give a button its own handler, for example a check before accept(). The signal loses its
// constructor connection too, and repeated calls do not stack up handlers. A null sender or signal
// returns false and changes nothing; a null receiver or method leaves the signal unconnected and
// returns true. If the new connection fails, the result is false and the old ones are already
// gone.
bool CBaseDialogWithBottom::ReConnect(const QObject* sender, const char* signal, const QObject* receiver,
                                      const char* method, Qt::ConnectionType type)
{
    if (!sender || !signal)
        return false;
    QObject::disconnect(sender, signal, nullptr, nullptr);
    if (!receiver || !method)
        return true;
    return static_cast<bool>(QObject::connect(sender, signal, receiver, method, type));
}

} // namespace TesselGUIToolkit
