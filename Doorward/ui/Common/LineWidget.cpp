/*
 * Wraps one line edit so that a table or form can hold it, relays its focus and cursor signals,
 * and keeps a second string beside the shown text. The two are set by separate calls, so a caller
 * that needs them to agree must set both; ClearLine resets both at once.
 */
#include "ui/Common/LineWidget.h"

#include "TesselGUIToolkit/LineEdit.h"

#include <QGridLayout>

namespace Doorward {

CLineWidget::CLineWidget(QWidget* parent) : QWidget(parent)
{
    resize(384, 38);
    auto* outer = new QGridLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* inner = new QWidget(this);
    auto* innerLayout = new QGridLayout(inner);
    innerLayout->setSpacing(0);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    m_pLineEdit = new TesselGUIToolkit::CLineEdit(inner);
    innerLayout->addWidget(m_pLineEdit, 0, 0);
    outer->addWidget(inner, 0, 0);

    connect(m_pLineEdit, &TesselGUIToolkit::CLineEdit::SignalFocusIn, this, &CLineWidget::SignalFocusIn);
    connect(m_pLineEdit, &TesselGUIToolkit::CLineEdit::SignalCursorPosition, this, &CLineWidget::SignalMousePress);
    connect(m_pLineEdit, &TesselGUIToolkit::CLineEdit::SignalEditingFinished, this, &CLineWidget::OnLineEditFinish);
}

CLineWidget::~CLineWidget() = default;

void CLineWidget::SetLineText(const QString& text)
{
    // Empty text leaves the field as it is; ClearLine empties it.
    if (text.isEmpty())
        return;
    m_pLineEdit->setText(text);
    // This replaces a tip from SetLineToolTip, both when a caller sets a text and when editing
    // ends with one, so a tip of the caller's own has to be set again afterwards.
    m_pLineEdit->setToolTip(tr("Remain open duration ranges from 1 to 1440(Minute)"));
}

QString CLineWidget::GetLineText() const
{
    return m_pLineEdit->text();
}
void CLineWidget::SetLineData(const QString& data)
{
    m_strLineData = data;
}
QString CLineWidget::GetLineData() const
{
    return m_strLineData;
}

void CLineWidget::ClearLine()
{
    m_pLineEdit->clear();
    m_strLineData = QString();
}

void CLineWidget::SetLineToolTip(const QString& tip)
{
    m_pLineEdit->setToolTip(tip);
}
void CLineWidget::SetLineFocus()
{
    m_pLineEdit->setFocus();
}
void CLineWidget::SetLineValidator(const QValidator* validator)
{
    m_pLineEdit->setValidator(validator);
}
void CLineWidget::OnLineEditFinish(QString text)
{
    SetLineText(text);
}

} // namespace Doorward
