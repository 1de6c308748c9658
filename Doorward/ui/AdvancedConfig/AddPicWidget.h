#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"
#include "ui/AdvancedConfig/PicBrowseItem.h"

#include <QList>
#include <QStringList>

#include <functional>

#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace TesselGUIToolkit {
class CCheckBox;
class CPushButton;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CPicBrowseWidget;

struct CAddPicWidgetForm {
    QVBoxLayout* verticalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnSelectPic = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAddPic = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDeletePic = nullptr;
    TesselGUIToolkit::CCheckBox* m_pckSelectAll = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    CPicBrowseWidget* m_pFrame_PictureList = nullptr;
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);
};

// "Add Persons": face pictures become tiles on which the operator types a name and a virtual
// card number; Save puts the valid ones on the face blacklist.
class CAddPicWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr qint64 kMaxPictureBytes = 204800; // a file of this size is already too large
    static constexpr int kMaxPictures = 200;

    explicit CAddPicWidget(QWidget* parent = nullptr);
    ~CAddPicWidget() override;

    bool GetPicList(QList<PICTUREITEM_INFO>* out) const;
    void InitBrowserGaps();
    void SetShowState(int state); // 0 empty, 1 list
    // The worker's job: the person records of the checked tiles, photos encoded as JPEG.
    void SaveBlackListPersons();

    const CAddPicWidgetForm& Form() const { return m_ui; }
    // The picture files the operator chooses; tests put their own in place of the file dialog.
    using ChooseFiles = std::function<QStringList(QWidget* parent, const QString& caption, const QString& filter)>;
    static void SetChooseFilesForTesting(ChooseFiles choose);

    // The stored form of a picture: decoded, encoded again as JPEG, as lower-case hexadecimal
    // text; empty when the file cannot be read or decoded.
    static std::string PhotoContentFromFile(const QString& path);

protected slots:
    void OnApply();

private slots:
    void OnAddPictures();
    void OnDeletePictures();
    void OnSelectAllPicBoxClicked();
    void OnPicCheckStateChanged();

private:
    void RefreshSelection();

    CAddPicWidgetForm m_ui;
    QList<PICTUREITEM_INFO> m_listSavePics;
    QList<uint> m_listSavedLsh;
    std::vector<BlackListPersonalInfo> m_vecPrepared; // filled by the worker, one per saved-pic record
};

} // namespace Doorward
