#pragma once

#include "ui/AdvancedConfig/PicBrowseItem.h"

#include <QFrame>
#include <QList>
#include <QSize>
#include <QStringList>

namespace Doorward {

class CFlowLayout;

// Face pictures as tiles in rows that wrap with the width, one record per tile.
class CPicBrowseWidget : public QFrame {
    Q_OBJECT

public:
    explicit CPicBrowseWidget(QWidget* parent = nullptr);
    ~CPicBrowseWidget() override;

    bool IsAllChecked() const;
    bool CheckPic(uint uLsh, bool bShowTip);
    uint MaxLsh() const;
    QList<PICTUREITEM_INFO> GetPics() const { return m_listPics; }
    QList<CPicBrowseItem*> GetItems() const { return m_listItems; }
    bool ShowVirtualCardExisted(uint uLsh, const QString& name, const QString& number);
    void ShowVirtualCardConflict(uint uLsh);
    void SetPicText(uint uLsh, const QString& text);
    void SetCheckBoxesVisible();
    void SetItemsEditMode(bool bEdit);
    CFlowLayout* FlowLayout() const { return m_pFlowLayout; }

public slots:
    void SetItemFixedSize(int iWidth, int iHeight);
    void SetSpacing(int iHSpacing, int iVSpacing);
    void SetMargins(int iLeft, int iTop, int iRight, int iBottom);
    void AddPics(QStringList listPicsPath);
    void AddPics(QList<PICTUREITEM_INFO> picList);
    void AddPic(PICTUREITEM_INFO pic);
    void AddPic(int iIndex, PICTUREITEM_INFO pic);
    bool RemovePic(uint uLsh);
    bool RemovePics(QList<uint> listLsh);
    bool ClearPics();
    bool EditPic(PICTUREITEM_INFO struPic);
    QList<PICTUREITEM_INFO> CheckedPics();
    QList<uint> CheckedULsh();
    void SetCheckededPics(QList<uint> listLsh, bool bSelected = true);
    void SetAllCheckedStatus(bool bSelected = true);
    void SearchFilter(QString strText);
    void SetEditEnabled(bool bEdit);

signals:
    void SignalPicCheckStateChanged();
    void SignalModifyPicListInfo(uint uLsh, QString strTextName, QString strTextVirtualCard, int iSex);
    void SignalFixedSizeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnFixedSizeChanged();
    void OnPicTextInfoChanged(uint uLsh, QString strTextName, QString strTextVirtualCard, QString strTextIdentityCard);
    void OnSelectedChanged();
    void OnSexChanged(uint uLsh, int iSex);

private:
    void InsertPic(int index, PICTUREITEM_INFO pic);

    QSize m_itemSize{150, 250};
    QList<CPicBrowseItem*> m_listItems;
    QList<PICTUREITEM_INFO> m_listPics;
    CFlowLayout* m_pFlowLayout = nullptr;
};

} // namespace Doorward
