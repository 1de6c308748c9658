#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include "ui/AdvancedConfig/FlowLayout.h"
#include "ui/AdvancedConfig/SexComboBox.h"

#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ToolTip.h"

#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace Doorward {

CPicBrowseWidget::CPicBrowseWidget(QWidget* parent) : QFrame(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* tiles = new QWidget(scroll);
    m_pFlowLayout = new CFlowLayout(tiles, -1, -1, -1);
    scroll->setWidget(tiles);
    layout->addWidget(scroll);
    connect(this, &CPicBrowseWidget::SignalFixedSizeChanged, this, &CPicBrowseWidget::OnFixedSizeChanged);
}

CPicBrowseWidget::~CPicBrowseWidget() = default;

void CPicBrowseWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
}

uint CPicBrowseWidget::MaxLsh() const
{
    uint max = 0;
    for (const PICTUREITEM_INFO& pic : m_listPics)
        max = std::max(max, pic.uLsh);
    return max;
}

bool CPicBrowseWidget::IsAllChecked() const
{
    for (CPicBrowseItem* item : m_listItems) {
        if (!item->GetChckBoxState())
            return false;
    }
    return true;
}

void CPicBrowseWidget::SetItemFixedSize(int iWidth, int iHeight)
{
    m_itemSize = QSize(iWidth, iHeight);
    emit SignalFixedSizeChanged();
}

void CPicBrowseWidget::OnFixedSizeChanged()
{
    for (CPicBrowseItem* item : m_listItems)
        item->setFixedSize(m_itemSize);
}

void CPicBrowseWidget::SetSpacing(int iHSpacing, int iVSpacing)
{
    m_pFlowLayout->SetHorizontalSpacing(iHSpacing);
    m_pFlowLayout->SetVerticalSpacing(iVSpacing);
}

void CPicBrowseWidget::SetMargins(int iLeft, int iTop, int iRight, int iBottom)
{
    m_pFlowLayout->setContentsMargins(iLeft, iTop, iRight, iBottom);
}

void CPicBrowseWidget::AddPics(QStringList listPicsPath)
{
    for (const QString& path : listPicsPath) {
        PICTUREITEM_INFO pic;
        pic.strPicPath = path;
        pic.strLabelName = tr("Enter Name");
        pic.strLabelVirtualCard = tr("Enter Virtual Card");
        AddPic(pic);
    }
}

void CPicBrowseWidget::AddPics(QList<PICTUREITEM_INFO> picList)
{
    for (const PICTUREITEM_INFO& pic : picList)
        AddPic(pic);
}

void CPicBrowseWidget::AddPic(PICTUREITEM_INFO pic)
{
    InsertPic(-1, pic);
}

void CPicBrowseWidget::AddPic(int iIndex, PICTUREITEM_INFO pic)
{
    InsertPic(iIndex, pic);
}

void CPicBrowseWidget::InsertPic(int index, PICTUREITEM_INFO pic)
{
    pic.uLsh = MaxLsh() + 1;
    const int at = index < 0 || index > m_listPics.size() ? m_listPics.size() : index;
    m_listPics.insert(at, pic);
    auto* item = new CPicBrowseItem(this);
    item->setFixedSize(m_itemSize);
    m_listItems.insert(at, item);
    item->PutPicture(pic.uLsh, pic.strPicPath);
    if (!pic.pixPicture.isNull())
        item->PutPicture(pic.pixPicture);
    item->SetSex(pic.iSex);
    item->SetFrameColor(QColor(Qt::darkGray));
    item->SetTips(pic.strTips);
    item->SetText(pic.strText);
    item->SetPicLableText(pic.strLabelName, pic.strLabelVirtualCard, pic.strLabelIdentityCard);
    item->SetPicEditText(pic.strTextName, pic.strTextVirtualCard, pic.strTextIdentityCard);
    item->SetCheckBoxVisible(true);
    item->SetPicLabelbEdit(true);
    item->RefreshTexts();
    connect(item, &CPicBrowseItem::SignalModifyPicInfo, this, &CPicBrowseWidget::OnPicTextInfoChanged);
    connect(item, &CPicBrowseItem::SignalPicCheckStateChanged, this, &CPicBrowseWidget::SignalPicCheckStateChanged);
    connect(item, &CPicBrowseItem::SignalPicLabelClicked, this, &CPicBrowseWidget::OnSelectedChanged);
    connect(item, &CPicBrowseItem::SignalSexChanged, this, &CPicBrowseWidget::OnSexChanged);
    if (index < 0)
        m_pFlowLayout->addWidget(item);
    else
        m_pFlowLayout->InsertWidget(at, item);
}

bool CPicBrowseWidget::RemovePic(uint uLsh)
{
    for (int i = 0; i < m_listPics.size(); ++i) {
        if (m_listPics[i].uLsh != uLsh)
            continue;
        m_listPics.removeAt(i);
        if (i < m_listItems.size()) {
            CPicBrowseItem* item = m_listItems.takeAt(i);
            const int layoutIndex = m_pFlowLayout->indexOf(item);
            if (layoutIndex >= 0)
                delete m_pFlowLayout->takeAt(layoutIndex);
            delete item;
        }
        break;
    }
    return true;
}

bool CPicBrowseWidget::RemovePics(QList<uint> listLsh)
{
    for (uint lsh : listLsh)
        RemovePic(lsh);
    return true;
}

bool CPicBrowseWidget::ClearPics()
{
    while (!m_listPics.isEmpty())
        RemovePic(m_listPics.first().uLsh);
    return true;
}

bool CPicBrowseWidget::EditPic(PICTUREITEM_INFO struPic)
{
    for (PICTUREITEM_INFO& pic : m_listPics) {
        if (pic.uLsh != struPic.uLsh)
            continue;
        const uint lsh = pic.uLsh;
        pic = struPic;
        pic.uLsh = lsh;
    }
    for (CPicBrowseItem* item : m_listItems) {
        if (item->GetLsh() != struPic.uLsh)
            continue;
        item->SetSex(struPic.iSex);
        item->PutPicture(struPic.uLsh, struPic.strPicPath);
        item->SetTips(struPic.strTips);
        item->SetText(struPic.strText);
        item->SetPicLableText(struPic.strLabelName, struPic.strLabelVirtualCard, struPic.strLabelIdentityCard);
        item->SetPicEditText(struPic.strTextName, struPic.strTextVirtualCard, struPic.strTextIdentityCard);
    }
    return true;
}

QList<PICTUREITEM_INFO> CPicBrowseWidget::CheckedPics()
{
    QList<PICTUREITEM_INFO> out;
    for (int i = 0; i < m_listItems.size() && i < m_listPics.size(); ++i) {
        if (m_listItems[i]->GetChckBoxState())
            out.append(m_listPics[i]);
    }
    return out;
}

QList<uint> CPicBrowseWidget::CheckedULsh()
{
    QList<uint> out;
    for (const PICTUREITEM_INFO& pic : CheckedPics())
        out.append(pic.uLsh);
    return out;
}

void CPicBrowseWidget::SetCheckededPics(QList<uint> listLsh, bool bSelected)
{
    const QSet<uint> chosen(listLsh.begin(), listLsh.end());
    for (CPicBrowseItem* item : m_listItems)
        item->SetChckBoxState(chosen.contains(item->GetLsh()) ? bSelected : !bSelected);
}

void CPicBrowseWidget::SetAllCheckedStatus(bool bSelected)
{
    for (CPicBrowseItem* item : m_listItems)
        item->SetChckBoxState(bSelected);
}

void CPicBrowseWidget::SearchFilter(QString strText)
{
    // Both sides upper-cased, so the operator finds a name however it is typed.
    const QString wanted = strText.toUpper();
    QSet<uint> shown;
    for (const PICTUREITEM_INFO& pic : m_listPics) {
        if (pic.strTextName.toUpper().contains(wanted) || pic.strTextVirtualCard.toUpper().contains(wanted))
            shown.insert(pic.uLsh);
    }
    for (CPicBrowseItem* item : m_listItems)
        item->setVisible(shown.contains(item->GetLsh()));
}

void CPicBrowseWidget::SetEditEnabled(bool bEdit)
{
    for (CPicBrowseItem* item : m_listItems)
        item->SetEditEnabled(bEdit);
}

bool CPicBrowseWidget::CheckPic(uint uLsh, bool bShowTip)
{
    bool result = false;
    for (CPicBrowseItem* item : m_listItems) {
        if (item->GetLsh() != uLsh)
            continue;
        result = item->CheckInput(nullptr, bShowTip);
        if (!result)
            break;
    }
    return result;
}

void CPicBrowseWidget::OnPicTextInfoChanged(uint uLsh, QString strTextName, QString strTextVirtualCard,
                                            QString strTextIdentityCard)
{
    for (PICTUREITEM_INFO& pic : m_listPics) {
        if (pic.uLsh != uLsh)
            continue;
        pic.strTextName = strTextName;
        pic.strTextVirtualCard = strTextVirtualCard;
        pic.strTextIdentityCard = strTextIdentityCard;
        emit SignalModifyPicListInfo(uLsh, strTextName, strTextVirtualCard, pic.iSex);
    }
    ShowVirtualCardExisted(uLsh, strTextName, strTextVirtualCard);
}

bool CPicBrowseWidget::ShowVirtualCardExisted(uint uLsh, const QString& name, const QString& number)
{
    Q_UNUSED(name);
    if (number.isEmpty())
        return false;
    bool conflict = false;
    int own = -1;
    for (int i = 0; i < m_listPics.size() && i < m_listItems.size(); ++i) {
        if (m_listItems[i]->GetLsh() == uLsh)
            own = i;
        else if (m_listPics[i].strTextVirtualCard == number)
            conflict = true;
    }
    if (!conflict || own < 0)
        return false;
    m_listItems[own]->ShowExistedTip();
    return true;
}

void CPicBrowseWidget::ShowVirtualCardConflict(uint uLsh)
{
    for (CPicBrowseItem* item : m_listItems) {
        if (item->GetLsh() == uLsh)
            item->ShowConflictTip();
    }
}

void CPicBrowseWidget::SetPicText(uint uLsh, const QString& text)
{
    for (CPicBrowseItem* item : m_listItems) {
        if (item->GetLsh() == uLsh)
            item->SetText(text);
    }
}

void CPicBrowseWidget::SetCheckBoxesVisible()
{
    for (CPicBrowseItem* item : m_listItems)
        item->SetCheckBoxVisible(true);
}

void CPicBrowseWidget::SetItemsEditMode(bool bEdit)
{
    for (CPicBrowseItem* item : m_listItems)
        item->SetPicLabelbEdit(bEdit);
}

void CPicBrowseWidget::OnSelectedChanged()
{
    QObject* clicked = sender();
    for (CPicBrowseItem* item : m_listItems)
        item->SetSelected(item == clicked);
}

void CPicBrowseWidget::OnSexChanged(uint uLsh, int iSex)
{
    for (PICTUREITEM_INFO& pic : m_listPics) {
        if (pic.uLsh != uLsh)
            continue;
        pic.iSex = iSex;
        emit SignalModifyPicListInfo(uLsh, pic.strTextName, pic.strTextVirtualCard, iSex);
    }
}

} // namespace Doorward
