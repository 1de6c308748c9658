#pragma once

#include "ui/AdvancedConfig/PicBrowseItem.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QScrollArea;

namespace TesselGUIToolkit {
class CCheckBox;
class CPushButton;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CPicBrowseWidget;

// "Add Persons": JPEG face pictures become tiles on which the operator types a name and a
// virtual card and picks a sex; Save stores the valid tiles as blacklist persons on a pool
// thread behind the busy dialog and closes when no tile failed.
class CAddPicWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr qint64 kMaxPictureBytes = 204800;
    static constexpr int kMaxPictureCount = 200;

    explicit CAddPicWidget(QWidget* parent = nullptr);
    ~CAddPicWidget() override;

    bool GetPicList(QList<PICTUREITEM_INFO>* out) const;
    void InitBrowserGaps();
    // 0 empty (only the picture choice), 1 list (the tiles and their buttons).
    void SetShowState(int state);
    // Runs on the pool thread: stores the records that passed the checks.
    int SaveBlackListPersons();
    // The picture's bytes as stored: decoded by its content and encoded again as JPEG, in
    // hexadecimal; empty when it is no small regular file or does not decode.
    static std::string StoredPhoto(const QString& path);

    // Where the file choice comes from (parent, caption, filter); null restores the file dialog.
    using FileChooser = std::function<QStringList(QWidget*, const QString&, const QString&)>;
    static void SetFileChooserForTesting(FileChooser chooser);

    CPicBrowseWidget* PicBrowseWidget() const { return m_pFrame_PictureList; }
    TesselGUIToolkit::CPushButton* SelectPicButton() const { return m_pBtnSelectPic; }
    TesselGUIToolkit::CToolPushButton* AddPicButton() const { return m_pBtnAddPic; }
    TesselGUIToolkit::CToolPushButton* DeletePicButton() const { return m_pBtnDeletePic; }
    TesselGUIToolkit::CCheckBox* SelectAllBox() const { return m_pckSelectAll; }
    QScrollArea* ScrollArea() const { return m_pScrollArea; }

protected slots:
    void OnApply();

private slots:
    void OnAddPictures();
    void OnDeletePictures();
    void OnSelectAllPicBoxClicked();
    void OnPicCheckStateChanged();

private:
    // One message box of the groups that are not empty, each a title line and its entries.
    void ShowListedPictures(const std::vector<std::pair<QString, QStringList>>& groups);
    void SyncSelectAll();

    TesselGUIToolkit::CPushButton* m_pBtnSelectPic = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAddPic = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDeletePic = nullptr;
    TesselGUIToolkit::CCheckBox* m_pckSelectAll = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    CPicBrowseWidget* m_pFrame_PictureList = nullptr;

    QList<PICTUREITEM_INFO> m_listSavePics;
    QList<uint> m_listSavedLsh;
    // Of the last Save's job: the names whose store was refused, the pictures it could not read.
    QStringList m_listRefusedNames;
    QStringList m_listUnreadablePics;
};

} // namespace Doorward
