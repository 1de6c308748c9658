/*
 * Shows one picture as a tile with fields for name, sex and virtual card number, and reports edits
 * by signal. The constructor builds the fields through InitItem on top of those the toolkit tile
 * already made. Text edits then pass through OnEditValueChanged, which runs CheckInput for its
 * tips and emits the new pair, while sex changes pass through OnSexChanged; both signals carry
 * m_uLsh to tell tiles apart. No layout places the rows: paintEvent works out the picture's
 * rectangle and hands it to PlaceRows. Labels are kept in step with the fields although the fields
 * are what stays visible.
 */
#include "ui/AdvancedConfig/PicBrowseItem.h"

#include "logical/AdvancedConfig/BlackListMgr.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"
#include "ui/AdvancedConfig/SexComboBox.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImageReader>
#include <QPainter>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace Doorward {

namespace {

// Edits drop their background and border while disabled or unfocused, so the same widgets serve as
// plain captions and as inputs.
const char kTileStyle[] =
    "QLineEdit:!enabled,QLineEdit:!focus{background-color:transparent;border:none;color:#000000;padding-left:0;} "
    "QComboBox:!enabled{background-color:transparent;border:none;color:#000000;padding-left:2px;} "
    "QComboBox:enabled:!focus{background-color:transparent;border:1px solid transparent;} "
    "QComboBox::down-arrow:!enabled{background-color:transparent;border:none;image:none;border-left:none;}"
    "QComboBox::drop-down:!enabled{background-color:transparent;border:none;image:none;border-left:none;},"
    "QComboBox::down-arrow,QComboBox::drop-down{background-color:transparent;border:none;border-left:none;}";
const char kGrey[] = "color: rgb(102, 102, 102);";
const char kBlack[] = "color: rgb(0, 0, 0);";

void Tip(QWidget* at, const QString& text)
{
    TesselGUIToolkit::CToolTip::ShowText(at->mapToGlobal(QPoint(0, 0)), text, at);
}

// Only '\n' is removed, wherever it stands; other white space stays, so CheckInput still trims the
// result.
QString WithoutLineFeeds(const QString& text)
{
    QString out = text;
    out.remove(QLatin1Char('\n'));
    return out;
}

} // namespace

// Turns hex text into a picture no larger than the tile needs. The size is read from the image
// header first, so an unreadable or oversized picture gives a null pixmap before any pixels are
// decoded. Callers have to expect a null result from a failed decode too.
QPixmap CPicBrowseItem::TilePictureFromHex(const std::string& hex, const char* format)
{
    // fromRawData wraps the string's memory without copying it, which is fine because fromHex
    // makes its own bytes before hex can go away.
    QByteArray bytes = QByteArray::fromHex(QByteArray::fromRawData(hex.data(), static_cast<int>(hex.size())));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
        return QPixmap();
    // Decoding at the shown size spares the full picture (a JPEG is scaled while decoded).
    const QSize shown = size.scaled(TilePictureSize(), Qt::KeepAspectRatio);
    // Scaling is only used to shrink, so a small picture keeps its own size. A very long, thin
    // picture can round to a height or width of 0; it is then decoded in full, as an empty size is
    // no use to the reader.
    if (shown.width() < size.width() && !shown.isEmpty())
        reader.setScaledSize(shown);
    return QPixmap::fromImage(reader.read());
}

CPicBrowseItem::CPicBrowseItem(QWidget* parent) : TesselGUIToolkit::CPicLabel(parent)
{
    InitItem();
}

CPicBrowseItem::~CPicBrowseItem() = default;

// Runs once, after the toolkit tile has created its labels, edits and layout. The numbers stored
// with the sex entries, 1 and 2, are the values GetSex returns and SignalSexChanged carries, so
// they must not follow the order or wording of the entries.
void CPicBrowseItem::InitItem()
{
    setStyleSheet(QString::fromLatin1(kTileStyle));
    m_pSexComboBox = new CSexComboBox(this);
    m_pSexComboBox->setObjectName(QStringLiteral("m_pSexComboBox"));
    m_pSexComboBox->addItem(tr("Male"), 1);
    m_pSexComboBox->addItem(tr("FeMale"), 2);
    m_pSexLabel = new TesselGUIToolkit::CLabel(this);
    m_pSexLabel->setObjectName(QStringLiteral("m_pSexLabel"));
    m_pSexLabel->SetText(tr("Select sex"));
    // The rows are placed by the tile itself, not by the toolkit tile's column.
    for (QWidget* row : {static_cast<QWidget*>(m_pNameLabel), static_cast<QWidget*>(m_pNameEdit),
                         static_cast<QWidget*>(m_pVirtualCardLabel), static_cast<QWidget*>(m_pVirtualCardEdit),
                         static_cast<QWidget*>(m_pIdentityCardLabel), static_cast<QWidget*>(m_pIdentityCardEdit)})
        m_pLayout->removeWidget(row);
    connect(m_pSexLabel, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, &CPicBrowseItem::OnShowBox);
    connect(m_pSexComboBox, &CSexComboBox::SignalFocusOut, this, &CPicBrowseItem::OnShowSexLabel);
    connect(m_pSexComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CPicBrowseItem::OnSexChanged);
    connect(m_pNameEdit, &QLineEdit::editingFinished, this, &CPicBrowseItem::OnEditValueChanged);
    connect(m_pVirtualCardEdit, &QLineEdit::editingFinished, this, &CPicBrowseItem::OnEditValueChanged);
    // A second route to the same slot: QLineEdit holds back editingFinished while its validator
    // finds the text incomplete, as it does for an emptied card number. When both signals arrive
    // for one edit, the second finds nothing changed and emits nothing.
    connect(m_pVirtualCardEdit, &TesselGUIToolkit::CLineEdit::SignalFocusOut, this,
            &CPicBrowseItem::OnEditValueChanged);
    SetSex(1);
    // QLineEdit reports textChanged only for a real change, so going through a filler text
    // produces one even when the edit was empty already. setText does not raise editingFinished,
    // so OnEditValueChanged stays out of it.
    for (TesselGUIToolkit::CLineEdit* edit : {m_pNameEdit, m_pVirtualCardEdit}) {
        edit->setText(QStringLiteral("enter"));
        edit->setText(QString());
    }
    m_pSexLabel->hide();
    m_pSexComboBox->show();
    m_pIdentityCardLabel->hide();
    m_pIdentityCardEdit->hide();
    // Accepts 1 to 20 ASCII letters or digits. The validator belongs to the edit and is deleted
    // with it.
    m_pVirtualCardEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("^[0-9a-zA-Z]{1,20}$"), Qt::CaseSensitive), m_pVirtualCardEdit));
    m_pNameEdit->setValidator(new TesselGUIToolkit::CRegExpValidator(32, m_pNameEdit));
    m_pNameEdit->setPlaceholderText(tr("Enter Name"));
    m_pVirtualCardEdit->setPlaceholderText(tr("Enter Virtual Card"));
    ConnectLabelEdits(false);
}

// Passing true returns at once and restores nothing. Repeated calls with false do no harm, but a
// later connection from one of these signals to this tile would be dropped as well.
void CPicBrowseItem::ConnectLabelEdits(bool on)
{
    // The toolkit tile's click-to-edit wiring; the edits stay the only way in.
    if (on)
        return;
    // The tile makes these connections by name, which a disconnect naming the slot by pointer
    // does not match: each signal has only that one slot on this tile, so drop them all.
    disconnect(m_pNameLabel, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, nullptr);
    disconnect(m_pVirtualCardLabel, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, nullptr);
    disconnect(m_pIdentityCardLabel, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, nullptr);
    // This is the toolkit's SignalEditingFinished, not QLineEdit's editingFinished, so the
    // connections to OnEditValueChanged survive.
    disconnect(m_pNameEdit, &TesselGUIToolkit::CLineEdit::SignalEditingFinished, this, nullptr);
    disconnect(m_pVirtualCardEdit, &TesselGUIToolkit::CLineEdit::SignalEditingFinished, this, nullptr);
    disconnect(m_pIdentityCardEdit, &TesselGUIToolkit::CLineEdit::SignalEditingFinished, this, nullptr);
}

// Gives 0 when no entry is selected, since an empty QVariant converts to 0.
int CPicBrowseItem::GetSex() const
{
    return m_pSexComboBox->currentData().toInt();
}

// A value without an entry leaves the selection alone; passing the -1 from findData on would clear
// it. A real change also runs OnSexChanged, so setting the sex from code emits SignalSexChanged
// just as a user's choice does.
void CPicBrowseItem::SetSex(int sex)
{
    const int index = m_pSexComboBox->findData(sex);
    if (index >= 0)
        m_pSexComboBox->setCurrentIndex(index);
}

void CPicBrowseItem::RefreshTexts()
{
    if (!m_pSexLabel)
        return; // the toolkit tile refreshes before this tile is built
    // Despite its name, this helper sets only text and colour: grey for the placeholder, black for
    // a value. Visibility is settled afterwards.
    const auto show = [](TesselGUIToolkit::CLabel* label, const QString& text, const QString& empty) {
        label->setStyleSheet(QString::fromLatin1(text.isEmpty() ? kGrey : kBlack));
        label->SetText(text.isEmpty() ? empty : text);
    };
    show(m_pSexLabel, m_pSexComboBox->currentText(), tr("Select Sex"));
    show(m_pNameLabel, WithoutLineFeeds(m_pNameEdit->text()), m_strNameEmpty);
    show(m_pVirtualCardLabel, WithoutLineFeeds(m_pVirtualCardEdit->text()), m_strVirtualCardEmpty);
    m_pSexLabel->hide();
    m_pSexComboBox->show();
    m_pNameEdit->show();
    m_pNameLabel->hide();
    m_pVirtualCardEdit->show();
    m_pVirtualCardLabel->hide();
    m_pIdentityCardLabel->hide();
    m_pIdentityCardEdit->hide();
}

// Checks the name first, then the card number. A sender other than the card edit ends the check
// after the name, so leaving the name field does not complain about a number not yet typed; a null
// sender checks both.
bool CPicBrowseItem::CheckInput(QObject* sender, bool bShowTip)
{
    const QString name = WithoutLineFeeds(m_pNameEdit->text()).trimmed();
    if (name.isEmpty()) {
        Tip(m_pNameEdit, tr("Name can not be empty"));
        return false;
    }
    if (sender && sender != m_pVirtualCardEdit)
        return true;
    const QString number = m_pVirtualCardEdit->text().trimmed();
    if (number.isEmpty()) {
        if (bShowTip)
            Tip(m_pVirtualCardEdit, tr("Virtual card can not be empty"));
        return false;
    }
    if (Keel::CSingleton<CBlackListMgr>::Instance()->IsVirtualCardNoExist(number.toStdString())) {
        if (bShowTip)
            Tip(m_pVirtualCardEdit, tr("Virtual card has been existed"));
        return false;
    }
    // The browser may be several parents up, so the whole chain is searched. It is needed to find
    // numbers typed into sibling tiles; a tile outside a browser skips this comparison. The match
    // is exact after trimming, so "a1" and "A1" count as different.
    QWidget* ancestor = parentWidget();
    while (ancestor && !qobject_cast<CPicBrowseWidget*>(ancestor))
        ancestor = ancestor->parentWidget();
    if (auto* browser = qobject_cast<CPicBrowseWidget*>(ancestor)) {
        for (CPicBrowseItem* other : browser->GetItems()) {
            if (other != this && other->VirtualCardEdit()->text().trimmed() == number) {
                Tip(m_pVirtualCardEdit, tr("Virtual card has been existed"));
                return false;
            }
        }
    }
    return true;
}

// The check only informs the user here: its result does not hold back the signal, so a listener
// can receive an empty or duplicate number.
void CPicBrowseItem::OnEditValueChanged()
{
    CheckInput(sender(), true);
    const QString name = m_pNameEdit->text();
    const QString number = m_pVirtualCardEdit->text();
    if (name == m_strName && number == m_strVirtualCard)
        return;
    // Emitted before the stored pair is updated, so a directly connected slot still finds the old
    // values in the tile.
    emit SignalModifyPicInfo(m_uLsh, name, number, QString());
    m_strName = name;
    m_strVirtualCard = number;
    m_pNameLabel->SetText(name.isEmpty() ? m_strNameEmpty : name);
    m_pVirtualCardLabel->SetText(number.isEmpty() ? m_strVirtualCardEmpty : number);
}

void CPicBrowseItem::OnSexChanged()
{
    const int sex = m_pSexComboBox->currentData().toInt();
    m_pSexLabel->SetText(m_pSexComboBox->currentText().isEmpty() ? tr("Select sex") : m_pSexComboBox->currentText());
    emit SignalSexChanged(m_uLsh, sex);
}

void CPicBrowseItem::OnShowBox()
{
    m_pSexLabel->hide();
    m_pSexComboBox->show();
}

void CPicBrowseItem::OnShowSexLabel()
{
    m_pSexLabel->hide();
    m_pSexComboBox->show();
}

// Disabling takes away the sex label's connections along with the input.
void CPicBrowseItem::SetEditEnabled(bool bEdit)
{
    m_pNameEdit->setEnabled(bEdit);
    m_pVirtualCardEdit->setEnabled(bEdit);
    m_pSexComboBox->setEnabled(bEdit);
    if (bEdit) {
        // InitItem has made these connections already, and this may be called repeatedly;
        // UniqueConnection keeps each slot from running twice per signal.
        connect(m_pSexLabel, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, &CPicBrowseItem::OnShowBox,
                Qt::UniqueConnection);
        connect(m_pSexComboBox, &CSexComboBox::SignalFocusOut, this, &CPicBrowseItem::OnShowSexLabel,
                Qt::UniqueConnection);
    } else {
        disconnect(m_pSexLabel, &TesselGUIToolkit::CLabel::SignalMouseClicked, this, &CPicBrowseItem::OnShowBox);
        disconnect(m_pSexComboBox, &CSexComboBox::SignalFocusOut, this, &CPicBrowseItem::OnShowSexLabel);
        ConnectLabelEdits(false);
    }
}

void CPicBrowseItem::ShowConflictTip()
{
    Tip(m_pVirtualCardEdit, tr("Virtual card has been conflicted"));
}

void CPicBrowseItem::ShowExistedTip()
{
    // Focus moves before the tip is shown, because leaving the name edit can run
    // OnEditValueChanged, whose own tip would otherwise replace this one.
    m_pVirtualCardEdit->setFocus();
    Tip(m_pVirtualCardEdit, tr("Virtual card has been existed!"));
}

// Stacks three rows of 25 pixels, 27 apart, under the picture. Each label shares its row with its
// field; the name and card labels start 3 pixels further right but end at the same edge, w - 5.
void CPicBrowseItem::PlaceRows(const QRect& picture)
{
    const int w = width();
    // Called while painting, where moving a child asks for another repaint, so an unchanged
    // rectangle is left alone.
    const auto place = [](QWidget* widget, const QRect& rect) {
        if (widget->geometry() != rect)
            widget->setGeometry(rect);
    };
    place(m_pNameEdit, QRect(5, picture.bottom() + 2, w - 10, 25));
    place(m_pNameLabel, QRect(8, picture.bottom() + 2, w - 13, 25));
    place(m_pSexComboBox, QRect(5, picture.bottom() + 29, w - 10, 25));
    place(m_pSexLabel, QRect(5, picture.bottom() + 29, w - 10, 25));
    place(m_pVirtualCardEdit, QRect(5, picture.bottom() + 56, w - 10, 25));
    place(m_pVirtualCardLabel, QRect(8, picture.bottom() + 56, w - 13, 25));
}

// Picks one of three layouts: edit mode with rows below, a square picture with a caption, or a
// picture filling the margins. The picture is stretched to its rectangle, then the overlay and the
// corner image go on top, so the drawing order matters.
void CPicBrowseItem::paintEvent(QPaintEvent* event)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.save();
    painter.setPen(m_bSelected ? QPen(m_frameColor, 5.0) : QPen(Qt::NoPen));
    painter.drawRect(QRectF(0, 0, w - 1.5, h - 1.5));
    QRect picture;
    if (m_bEdit) {
        // Leaves room for the rows. At h = 200 the picture covers y 5 to 109, the rows start at
        // 111, 138 and 165, and the last one ends at 189.
        picture = QRect(5, 5, w - 10, h - 95);
        PlaceRows(picture);
    } else if (!m_strText.isEmpty()) {
        // The caption takes the bottom strip. With w = 140 and h = 125 the side is 100, so the
        // picture starts at x = 20 and the text at y = 104.
        const int side = h - 25;
        picture = QRect((w - side) / 2, 5, side, side);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, picture.bottom(), w, 20), Qt::AlignHCenter | Qt::TextWordWrap,
                         painter.fontMetrics().elidedText(m_strText, Qt::ElideRight, w));
    } else {
        picture = rect().adjusted(m_nLeftMargin, m_nTopMargin, -m_nRightMargin, -m_nBottomMargin);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    if (!m_pixPicture.isNull())
        painter.drawPixmap(picture, m_pixPicture.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The box sits at the top right in edit mode, clear of the rows, and at the bottom left
    // otherwise. As in PlaceRows, it moves only when its position differs.
    if (m_pCheckBox->isVisible()) {
        const QPoint at = m_bEdit ? QPoint(w - 20 - m_nRightMargin - m_nLeftMargin, m_nTopMargin + 5)
                                  : QPoint(m_nLeftMargin, h - 15 - m_nBottomMargin - m_nTopMargin);
        if (m_pCheckBox->pos() != at)
            m_pCheckBox->move(at);
    }
    // While the animation flag is set, the import image takes the place of the hover picture, and
    // only then is the corner image drawn.
    const QPixmap overlay = m_bAnimation
                                ? QPixmap(QStringLiteral(":/TesselGUIToolkit/Picture/Images/Picture/ImportStream.png"))
                                : m_pixHover;
    if (!overlay.isNull())
        painter.drawPixmap(picture, overlay);
    if (m_bAnimation && !m_pixCorner.isNull())
        painter.drawPixmap(QRect(w - 44, h - 44, 44, 44), m_pixCorner);
    painter.restore();
    QFrame::paintEvent(event);
}

} // namespace Doorward
