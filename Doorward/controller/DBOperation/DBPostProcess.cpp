#include "controller/DBOperation/DBPostProcess.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Schemalift/VideoIntercomUpdate.h"
#include "Viewhub/DBSchema.h"
#include "krt/krt.h"

#include <QObject>

namespace orvane {

bool DBPostProcessV260()
{
    const std::string dir = Keel::FileUtil::GetCurExeDirUtf8();
    const std::string intercomPath = dir + Viewhub::DBSchema::kVideoIntercomDBName;
    const std::string accessPath = dir + Viewhub::DBSchema::kAccessControlDBName;
    if (KRT_AccessFile(intercomPath.c_str(), 0) != 0)
        return true;

    Schemalift::CVideoIntercomUpdate update;
    update.SetCommunityTranslation(QObject::tr("Community").toLocal8Bit().toStdString());
    if (!update.ImportVideoIntercomDB(intercomPath, accessPath)) {
        KLOG_ERROR("ACC", "InitDatabase error, failed to ImportVideoIntercomDB.");
        return false;
    }
    // A source left behind would be merged once more at the next start-up.
    if (KRT_DeleteFile(intercomPath.c_str()) != 0) {
        KLOG_ERROR("ACC", "InitDatabase error, failed to delete the merged VideoIntercom database.");
        return false;
    }
    return true;
}

} // namespace orvane
