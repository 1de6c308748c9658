/*
 * Builds a vertical list of three numbered steps joined by arrows and changes what it shows by
 * collection mode and step state. The constructor makes the rows and loads the pictures once;
 * SetMode then picks the visible rows and numbers them, and SetStepState swaps one icon between
 * its number and the success picture. The number depends on the mode stored by SetMode, so the
 * mode is set first. A later mode change also wipes the success icons.
 */
#include "ui/Personel/SmartCard/StepWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Doorward {

// The name is appended without a check, so a misspelt one gives a path whose QPixmap is simply
// null.
QString MafireImage(const char* name)
{
    return QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Personel/Mafire/") + QLatin1String(name);
}

namespace {

QLabel* IconLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* icon = new QLabel(text, parent);
    icon->setObjectName(QLatin1String(name));
    icon->setFixedSize(36, 36);
    // The label stretches its picture to the fixed 36 x 36 square. The text is a stand-by that
    // shows until the first setPixmap or clear replaces it.
    icon->setScaledContents(true);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("border:none;"));
    return icon;
}

// One step: its icon and its text.
QWidget* StepRow(QWidget* parent, QLabel*& icon, const char* iconName, const QString& number, QLabel*& text,
                 const char* textName, const QString& caption)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The icon and text parameters are references to the caller's pointers, so the members of
    // CStepWidget are filled in here. The row owns both labels.
    icon = IconLabel(row, iconName, number);
    text = new QLabel(caption, row);
    text->setObjectName(QLatin1String(textName));
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    return row;
}

QWidget* ArrowRow(QWidget* parent, QLabel*& arrow, const char* name)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The 15 pixel spacer puts the 5 pixel arrow about under the middle of the 36 pixel icon: (36
    // - 5) / 2 = 15.5.
    layout->addItem(new QSpacerItem(15, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    arrow = new QLabel(row);
    arrow->setObjectName(QLatin1String(name));
    arrow->setFixedSize(5, 30);
    arrow->setPixmap(QPixmap(MafireImage("Arrow.png")));
    layout->addWidget(arrow);
    layout->addStretch(1);
    return row;
}

} // namespace

CStepWidget::CStepWidget(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("CStepWidget"));
    resize(180, 194);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pFingerRow = StepRow(this, m_pFingerLabel, "m_pFingerLabel", QStringLiteral("1"), m_pShowFingerLabel,
                           "m_pShowFingerLabel", tr("Input FingerPrinter"));
    m_pOffsetRow = ArrowRow(this, m_pOffset, "m_pOffset");
    m_pIDRow = StepRow(this, m_pIDLabel, "m_pIDLabel", QStringLiteral("2"), m_pShowIDLabel, "m_pShowIDLabel",
                       tr(" Identification"));
    m_pOffsetRow_2 = ArrowRow(this, m_pOffset_2, "m_pOffset_2");
    QWidget* cardRow =
        StepRow(this, m_pCardLabel, "m_pCardLabel", QStringLiteral("3"), label, "label", tr("Mafire Card"));
    layout->addWidget(m_pFingerRow);
    layout->addWidget(m_pOffsetRow);
    layout->addWidget(m_pIDRow);
    layout->addWidget(m_pOffsetRow_2);
    layout->addWidget(cardRow);
    // Takes up the surplus height, so the rows stay packed at the top when SetMode hides some of
    // them.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The fixed size set in IconLabel already holds before any layout has run, so the pictures are
    // scaled to fit 36 x 36.
    const QSize size = m_pFingerLabel->size();
    auto load = [&size](const char* name) {
        return QPixmap(MafireImage(name)).scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
    };
    m_pixSuccess = load("Success.png");
    m_pixStep1 = load("Step_1.png");
    m_pixStep2 = load("Step_2.png");
    m_pixStep3 = load("Step_3.png");
}

void CStepWidget::SetMode(int mode)
{
    m_eMode = mode;
    // Showing the full set first makes the result independent of the previous mode.
    for (QWidget* row : {m_pFingerRow, m_pIDRow, m_pOffsetRow, m_pOffsetRow_2})
        row->setVisible(true);
    for (QLabel* icon : {m_pFingerLabel, m_pIDLabel, m_pCardLabel})
        icon->clear();
    switch (mode) {
    case 0:
        // The arrow above the hidden ID row goes with it, which leaves finger, arrow, card,
        // numbered 1 and 2.
        m_pIDRow->hide();
        m_pOffsetRow->hide();
        m_pFingerLabel->setPixmap(m_pixStep1);
        m_pCardLabel->setPixmap(m_pixStep2);
        break;
    case 1:
        m_pFingerRow->hide();
        m_pOffsetRow->hide();
        m_pIDLabel->setPixmap(m_pixStep1);
        m_pCardLabel->setPixmap(m_pixStep2);
        break;
    case 2:
        m_pFingerLabel->setPixmap(m_pixStep1);
        m_pIDLabel->setPixmap(m_pixStep2);
        m_pCardLabel->setPixmap(m_pixStep3);
        break;
    default:
        // An unknown mode keeps the four rows visible and the three icons blank.
        break;
    }
}

QLabel* CStepWidget::IconOf(int kind) const
{
    switch (kind) {
    case StepFinger:
        return m_pFingerLabel;
    case StepIDCard:
        return m_pIDLabel;
    case StepCard:
        return m_pCardLabel;
    default:
        return nullptr;
    }
}

// Gives the number by position among the visible steps: the card is 3 in mode 2 and 2 otherwise,
// the ID card 2 or 1. Kinds outside the enum would get the card's number, but SetStepState turns
// them away first.
const QPixmap& CStepWidget::NumberOf(int kind) const
{
    if (kind == StepFinger)
        return m_pixStep1;
    if (kind == StepIDCard)
        return m_eMode == 2 ? m_pixStep2 : m_pixStep1;
    return m_eMode == 2 ? m_pixStep3 : m_pixStep2;
}

void CStepWidget::SetStepState(int kind, int state)
{
    QLabel* icon = IconOf(kind);
    if (!icon)
        return;
    if (state == StepSucceeded)
        icon->setPixmap(m_pixSuccess);
    else if (state == StepWaiting)
        icon->setPixmap(NumberOf(kind));
}

} // namespace Doorward
