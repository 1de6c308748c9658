/*
 * Draws a picture tile with up to three centred text rows below the picture, each a label that
 * swaps places with a line edit while its text is edited. Stored values and placeholder texts are
 * kept apart, and RefreshTexts chooses which of them a label shows. A click on a label leads to
 * ShowEdit and the end of editing to FinishEdit, which stores the text, calls the row hook and
 * emits the change. The picture, overlays and frame are painted by hand in the space the rows
 * leave free, so most setters only store a value and schedule a repaint.
 */
#include "TesselGUIToolkit/PicLabel.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace TesselGUIToolkit {

CPicLabel::CPicLabel(QWidget* parent) : QFrame(parent)
{
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setContentsMargins(m_nLeftMargin, m_nTopMargin, m_nRightMargin, m_nBottomMargin);
    m_pLayout->setSpacing(2);
    // The stretch takes the spare height and pushes the rows to the bottom, leaving the area above
    // them to paintEvent.
    m_pLayout->addStretch(1);
    m_pCheckBox = new QCheckBox(this);
    m_pCheckBox->setObjectName(QStringLiteral("m_pCheckBox"));
    // Placed by hand and not in the layout, so it lies over the picture's corner and takes no
    // space from it.
    m_pCheckBox->move(m_nLeftMargin + 2, m_nTopMargin + 2);
    m_pCheckBox->hide();
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, [this] { emit SignalPicCheckStateChanged(); });

    // The references bind to the member pointers themselves, so the loop below fills the members
    // through a const Row.
    struct Row {
        CLabel*& label;
        CLineEdit*& edit;
        const char* name;
        const char* showSlot;
        const char* finishSlot;
    };
    const Row rows[] = {
        {m_pNameLabel, m_pNameEdit, "Name", SLOT(OnShowNameEdit()), SLOT(OnFocusOutNameEdit(QString))},
        {m_pVirtualCardLabel, m_pVirtualCardEdit, "VirtualCard", SLOT(OnShowVirtualCardEdit()),
         SLOT(OnFocusOutVirtualCardEdit(QString))},
        {m_pIdentityCardLabel, m_pIdentityCardEdit, "IdentityCard", SLOT(OnShowIdentityCardEdit()),
         SLOT(OnFocusOutIdentityCardEdit(QString))},
    };
    for (const Row& row : rows) {
        row.label = new CLabel(this);
        row.label->setObjectName(QStringLiteral("m_p%1Label").arg(row.name));
        row.label->setAlignment(Qt::AlignCenter);
        row.edit = new CLineEdit(this);
        row.edit->setObjectName(QStringLiteral("m_p%1Edit").arg(row.name));
        row.edit->hide();
        m_pLayout->addWidget(row.label);
        m_pLayout->addWidget(row.edit);
        // By name: a subclass may cut this wiring by name, which matches only a by-name connection.
        connect(row.label, SIGNAL(SignalMouseClicked()), this, row.showSlot);
        connect(row.edit, SIGNAL(SignalEditingFinished(const QString&)), this, row.finishSlot);
    }
}

CPicLabel::~CPicLabel() = default;

QImage CPicLabel::LoadTilePicture(const QString& path)
{
    // Only a small regular file is read (never a FIFO or device that could block), and only a
    // picture of bounded size is decoded, so a tiny file cannot expand to gigabytes.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() >= kMaxPictureFileBytes)
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // The read is capped too, so a file that grows after the size check still yields no more than
    // the limit.
    QByteArray bytes = file.read(kMaxPictureFileBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the size before the pixels are decoded. A format that cannot tell its size up front
    // gives an invalid one and is refused.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QImage();
    return reader.read();
}

// The id and path are stored before loading, so OnPictureLoaded already finds them set. It is
// called only when decoding succeeded; otherwise the pixmap stays as it was.
void CPicLabel::PutPicture(uint uLsh, const QString& path)
{
    m_uLsh = uLsh;
    m_strPicPath = path;
    const QImage image = LoadTilePicture(path);
    if (!image.isNull()) {
        m_pixPicture = QPixmap::fromImage(image);
        OnPictureLoaded(path);
    }
    update();
}

// Leaves the id and path alone and does not call OnPictureLoaded.
void CPicLabel::PutPicture(const QPixmap& picture)
{
    m_pixPicture = picture;
    update();
}

void CPicLabel::SetTips(const QString& tips)
{
    m_strTips = tips;
    setToolTip(tips);
}

void CPicLabel::SetText(const QString& text)
{
    m_strText = text;
    update();
}

// Sets the placeholders, each shown only while its row's stored value is empty.
void CPicLabel::SetPicLableText(const QString& name, const QString& virtualCard, const QString& identityCard)
{
    m_strNameEmpty = name;
    m_strVirtualCardEmpty = virtualCard;
    m_strIdentityCardEmpty = identityCard;
    RefreshTexts();
}

// Sets the stored values. SignalModifyPicInfo is not emitted here; it comes from FinishEdit alone.
void CPicLabel::SetPicEditText(const QString& name, const QString& virtualCard, const QString& identityCard)
{
    m_strName = name;
    m_strVirtualCard = virtualCard;
    m_strIdentityCard = identityCard;
    m_pNameEdit->setText(name);
    m_pVirtualCardEdit->setText(virtualCard);
    m_pIdentityCardEdit->setText(identityCard);
    RefreshTexts();
}

void CPicLabel::SetSelected(bool selected)
{
    m_bSelected = selected;
    update();
}

void CPicLabel::SetCheckBoxVisible(bool visible)
{
    m_pCheckBox->setVisible(visible);
}

bool CPicLabel::GetCheckBoxVisible() const
{
    // isHidden tells the state that was asked for; isVisible would be false as long as the tile
    // itself is not on screen.
    return !m_pCheckBox->isHidden();
}

void CPicLabel::SetChckBoxState(bool checked)
{
    // A real change of state also emits SignalPicCheckStateChanged, just as a click by the user
    // does; setting the same state again emits nothing.
    m_pCheckBox->setChecked(checked);
}

bool CPicLabel::GetChckBoxState() const
{
    return m_pCheckBox->isChecked();
}

void CPicLabel::SetAnimationState(bool on)
{
    m_bAnimation = on;
    update();
}

// Checked only when an editor is about to open, so one already open can still finish and store its
// text.
void CPicLabel::SetPicLabelbEdit(bool edit)
{
    m_bEdit = edit;
}

QPixmap CPicLabel::GetPixmap() const
{
    return m_pixPicture;
}

bool CPicLabel::IsSelected() const
{
    return m_bSelected;
}

uint CPicLabel::GetLsh() const
{
    return m_uLsh;
}

QString CPicLabel::GetPicPath() const
{
    return m_strPicPath;
}

void CPicLabel::OnPictureLoaded(const QString&) {}

// Does nothing here; FinishEdit calls it with the row's key ("name", "virtualCard" or
// "identityCard") and the new text, before the change is signalled.
void CPicLabel::OnRowTextChanged(const QString&, const QString&) {}

void CPicLabel::RefreshTexts()
{
    m_pNameLabel->SetText(m_strName.isEmpty() ? m_strNameEmpty : m_strName);
    m_pVirtualCardLabel->SetText(m_strVirtualCard.isEmpty() ? m_strVirtualCardEmpty : m_strVirtualCard);
    m_pIdentityCardLabel->SetText(m_strIdentityCard.isEmpty() ? m_strIdentityCardEmpty : m_strIdentityCard);
}

void CPicLabel::ShowEdit(CLabel* label, CLineEdit* edit, const QString& text)
{
    if (!m_bEdit)
        return;
    label->hide();
    // The stored value goes in, not the label's text, so a row showing its placeholder opens
    // empty.
    edit->setText(text);
    edit->show();
    edit->setFocus();
}

// current is a reference to the row's stored member, so assigning it updates the tile. The label
// comes back even when nothing changed, but the hook and the signal need a different text.
void CPicLabel::FinishEdit(CLabel* label, CLineEdit* edit, QString& current, const QString& text, const QString& row)
{
    edit->hide();
    label->show();
    if (text == current)
        return;
    // Stored before the rest, because RefreshTexts and the signal both read the members. The
    // signal carries all three values, whichever row was edited.
    current = text;
    RefreshTexts();
    OnRowTextChanged(row, text);
    emit SignalModifyPicInfo(m_uLsh, m_strName, m_strVirtualCard, m_strIdentityCard);
}

void CPicLabel::OnShowNameEdit()
{
    ShowEdit(m_pNameLabel, m_pNameEdit, m_strName);
}
void CPicLabel::OnShowVirtualCardEdit()
{
    ShowEdit(m_pVirtualCardLabel, m_pVirtualCardEdit, m_strVirtualCard);
}
void CPicLabel::OnShowIdentityCardEdit()
{
    ShowEdit(m_pIdentityCardLabel, m_pIdentityCardEdit, m_strIdentityCard);
}

void CPicLabel::OnFocusOutNameEdit(QString text)
{
    FinishEdit(m_pNameLabel, m_pNameEdit, m_strName, text, QStringLiteral("name"));
}

void CPicLabel::OnFocusOutVirtualCardEdit(QString text)
{
    FinishEdit(m_pVirtualCardLabel, m_pVirtualCardEdit, m_strVirtualCard, text, QStringLiteral("virtualCard"));
}

void CPicLabel::OnFocusOutIdentityCardEdit(QString text)
{
    FinishEdit(m_pIdentityCardLabel, m_pIdentityCardEdit, m_strIdentityCard, text, QStringLiteral("identityCard"));
}

// The picture area ends 2 pixels above the highest row not hidden, or above the bottom margin when
// all are hidden. With a top margin of 4 and that row at y 100, the height is 100 - 4 - 2 = 94.
QRect CPicLabel::PictureRect() const
{
    int rowsTop = height() - m_nBottomMargin;
    for (QWidget* row : {static_cast<QWidget*>(m_pNameLabel), static_cast<QWidget*>(m_pNameEdit)}) {
        if (!row->isHidden())
            rowsTop = qMin(rowsTop, row->y());
    }
    for (QWidget* row : {static_cast<QWidget*>(m_pVirtualCardLabel), static_cast<QWidget*>(m_pVirtualCardEdit),
                         static_cast<QWidget*>(m_pIdentityCardLabel), static_cast<QWidget*>(m_pIdentityCardEdit)}) {
        if (!row->isHidden())
            rowsTop = qMin(rowsTop, row->y());
    }
    return QRect(m_nLeftMargin, m_nTopMargin, width() - m_nLeftMargin - m_nRightMargin, rowsTop - m_nTopMargin - 2);
}

// Paints in layers, each over the last: picture, hover, selection, corner, text, frame.
void CPicLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = PictureRect();
    if (!m_pixPicture.isNull() && area.isValid()) {
        // Keeps the proportions and centres the result: a 200x100 picture in a 100x80 area becomes
        // 100x50, with 15 pixels free above and below. The hover and selection pixmaps are
        // stretched over the whole area instead.
        const QPixmap scaled = m_pixPicture.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QPoint at(area.x() + (area.width() - scaled.width()) / 2,
                        area.y() + (area.height() - scaled.height()) / 2);
        painter.drawPixmap(at, scaled);
    }
    if (m_bHover && !m_pixHover.isNull())
        painter.drawPixmap(area, m_pixHover);
    if (m_bSelected && !m_pixSelected.isNull())
        painter.drawPixmap(area, m_pixSelected);
    if (!m_pixCorner.isNull())
        painter.drawPixmap(area.right() - m_pixCorner.width(), area.top(), m_pixCorner);
    if (!m_strText.isEmpty())
        painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, m_strText);
    painter.setPen(QPen(m_bSelected || m_bHover ? m_frameColor.darker(150) : m_frameColor, m_bSelected ? 2 : 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so
    // without the adjustment the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CPicLabel::mousePressEvent(QMouseEvent* event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit SignalPicLabelClicked();
}

void CPicLabel::enterEvent(QEvent* event)
{
    QFrame::enterEvent(event);
    m_bHover = true;
    update();
}

void CPicLabel::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    m_bHover = false;
    update();
}

} // namespace TesselGUIToolkit
