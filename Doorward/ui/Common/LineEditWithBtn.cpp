/*
 * Joins a line edit and a push button in one field and relays their signals as its own, so a page
 * deals with this widget alone. SetText and the user's typing both reach the edit's textChanged,
 * which tells the page first and then brings the tooltip in line with the text. A text that
 * becomes empty is also reported as a button click.
 */
#include "ui/Common/LineEditWithBtn.h"

#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"

#include <QGridLayout>

namespace Doorward {

CLineEditWithBtn::CLineEditWithBtn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CLineEditWithBtnWidget"));
    resize(234, 23);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(inner);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pLineEdit = new TesselGUIToolkit::CLineEdit(inner);
    m_pLineEdit->setObjectName(QStringLiteral("m_pLineEdit"));
    grid->addWidget(m_pLineEdit, 0, 0);
    m_pButton = new TesselGUIToolkit::CPushButton(inner);
    m_pButton->setObjectName(QStringLiteral("pushButton"));
    m_pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The field is 23 high: the edit and its button fit in it (a line of text needs 17).
    m_pLineEdit->setMaximumHeight(23);
    m_pButton->setMaximumHeight(23);
    m_pButton->setText(QStringLiteral("..."));
    grid->addWidget(m_pButton, 0, 1);
    outer->addWidget(inner, 0, 0);

    m_pLineEdit->setMaxLength(500);
    connect(m_pLineEdit, &TesselGUIToolkit::CLineEdit::SignalFocusIn, this, &CLineEditWithBtn::SignalFocusIn);
    connect(m_pLineEdit, &TesselGUIToolkit::CLineEdit::SignalCursorPosition, this, &CLineEditWithBtn::SignalMousePress);
    connect(m_pLineEdit, &TesselGUIToolkit::CLineEdit::SignalEditingFinished, this,
            &CLineEditWithBtn::OnLineEditFinish);
    connect(m_pButton, &QAbstractButton::clicked, this, &CLineEditWithBtn::SignalBtnClicked);
    // Qt calls the slots of one signal in the order they were connected, so the page hears of the
    // new text before an emptied field also raises SignalBtnClicked.
    connect(m_pLineEdit, &QLineEdit::textChanged, this, &CLineEditWithBtn::SignalTextChanged);
    connect(m_pLineEdit, &QLineEdit::textChanged, this, &CLineEditWithBtn::OnTextChanged);
}

CLineEditWithBtn::~CLineEditWithBtn() = default;

QLineEdit* CLineEditWithBtn::GetLineEdit() const
{
    return qobject_cast<QLineEdit*>(m_pLineEdit);
}
QString CLineEditWithBtn::GetText() const
{
    // Spaces round the path are cut only in the result: "  C:/a " gives "C:/a", while the edit and
    // SignalTextChanged keep them.
    return m_pLineEdit->text().trimmed();
}

void CLineEditWithBtn::SetText(const QString& text)
{
    // An empty text is ignored and the old one stays; ClearText is the way to empty the field.
    if (text.isEmpty())
        return;
    m_pLineEdit->setText(text);
    // textChanged does not fire when the text is the same as before, so a tip left by SetToolTip
    // is replaced here.
    m_pLineEdit->setToolTip(text);
}

void CLineEditWithBtn::ClearText()
{
    m_pLineEdit->clear();
}
void CLineEditWithBtn::SetBtnEnabled(bool enabled)
{
    m_pButton->setEnabled(enabled);
}
void CLineEditWithBtn::SetBtnText(const QString& text)
{
    m_pButton->setText(text);
}
void CLineEditWithBtn::SetToolTip(const QString& tip)
{
    m_pLineEdit->setToolTip(tip);
}
void CLineEditWithBtn::SetValidator(const QValidator* validator)
{
    // The edit does not take ownership, so the validator must live as long as it is set here.
    m_pLineEdit->setValidator(validator);
}
void CLineEditWithBtn::OnLineEditFinish(QString text)
{
    SetText(text);
}

void CLineEditWithBtn::OnTextChanged(QString text)
{
    m_pLineEdit->setToolTip(text);
    if (text.isEmpty())
        emit SignalBtnClicked();
}

} // namespace Doorward
