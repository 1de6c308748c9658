#pragma once

#include "playwindow/BaseFileModel.h"

#include <QPointer>

#include <string>
#include <vector>

namespace Rewinder {
class CPlaybackFile;
}

namespace TesselPlayWindow {

class CAbstractSearchFileController;
class CSearchLabelFileController;

// The tags of a label search controller as table rows, following its changes.
class CBaseTagFileModel : public CBaseFileModel {
    Q_OBJECT

public:
    CBaseTagFileModel(QList<int> lstColumns, CSearchLabelFileController* pLabelController,
                      CAbstractSearchFileController* pSizeSource, QObject* pParent = nullptr);
    ~CBaseTagFileModel() override;

public slots:
    void OnReLoadFileModel();
    void OnInsertLabelFile(uint uIndex);
    void OnDeleteLabelFile(uint uIndex);
    void OnModifyLabelName(uint uIndex, std::string strName);

protected:
    CSearchLabelFileController* LabelController() const { return m_pLabelController; }

private:
    void InsertRow(const std::vector<Rewinder::CPlaybackFile*>& files, uint uIndex);

    QPointer<CSearchLabelFileController> m_pLabelController;
    QPointer<CAbstractSearchFileController> m_pSizeSource;
};

} // namespace TesselPlayWindow
