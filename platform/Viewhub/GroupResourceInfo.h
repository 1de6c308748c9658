#pragma once

#include "Viewhub/ResourceInfo.h"

#include <QMetaType>

#include <string>

// One door resource of a resource group, as the host's group manager reports it.
struct GroupResourceInfo : ResourceInfo {
    int iIndex = -1;
    std::string strName;       // the door's name
    int iDoorID = -1;          // the host's numeric id of the door resource
    int iDoorNo = -1;          // the door's number on its device, from 1
    std::string strDeviceGUID; // the device the door belongs to
    int iGroupID = -1;
    std::string strGroupName;
};

Q_DECLARE_METATYPE(GroupResourceInfo)
