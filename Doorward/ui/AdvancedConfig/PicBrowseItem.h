#pragma once

#include "TesselGUIToolkit/PicLabel.h"

#include <QPixmap>
#include <QSize>
#include <QString>

#include <string>

namespace TesselGUIToolkit {
class CLabel;
}

namespace Doorward {

class CSexComboBox;

// One picture tile of the browser.
struct PICTUREITEM_INFO {
    uint uLsh = 0;
    QString strPicPath;
    QString strTips;
    QString strText;
    QPixmap pixPicture;
    int iExtra = 0;
    QString strTextName;
    QString strLabelName;
    QString strTextVirtualCard;
    QString strLabelVirtualCard;
    QString strTextIdentityCard;
    QString strLabelIdentityCard;
    int iSex = 1; // 1 male, 2 female
};

// A face picture tile with its name, sex and virtual card, checked as they are typed.
class CPicBrowseItem : public TesselGUIToolkit::CPicLabel {
    Q_OBJECT

public:
    explicit CPicBrowseItem(QWidget* parent = nullptr);
    ~CPicBrowseItem() override;

    void RefreshTexts() override;
    bool CheckInput(QObject* sender, bool bShowTip);
    int GetSex() const;
    void SetSex(int sex);
    void SetEditEnabled(bool bEdit);
    void ShowConflictTip();
    void ShowExistedTip();
    void SetFrameColor(const QColor& color) { m_frameColor = color; }

    // The largest picture a tile of the browser's default size shows.
    static QSize TilePictureSize() { return QSize(140, 155); }
    // A stored picture (hexadecimal text; other characters are skipped) decoded once, straight
    // to tile size; null when it cannot be decoded or is larger than the toolkit's tiles take.
    // A null format guesses it from the bytes.
    static QPixmap TilePictureFromHex(const std::string& hex, const char* format = nullptr);

    TesselGUIToolkit::CLineEdit* NameEdit() const { return m_pNameEdit; }
    TesselGUIToolkit::CLineEdit* VirtualCardEdit() const { return m_pVirtualCardEdit; }
    CSexComboBox* SexComboBox() const { return m_pSexComboBox; }
    QString CurrentName() const { return m_strName; }
    QString CurrentVirtualCard() const { return m_strVirtualCard; }

signals:
    void SignalSexChanged(uint uLsh, int enumSex);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnShowBox();
    void OnShowSexLabel();
    void OnSexChanged();
    void OnEditValueChanged();

private:
    void InitItem();
    void PlaceRows(const QRect& picture);
    void ConnectLabelEdits(bool on);

    CSexComboBox* m_pSexComboBox = nullptr;
    TesselGUIToolkit::CLabel* m_pSexLabel = nullptr;
};

} // namespace Doorward
