#pragma once

#include <QMetaType>

namespace Viewhub {

// One video-call command a device sent to the client, as the host hands it on.
struct VideoIntercomParam {
    int iUserID = -1;   // the device's login
    int iHandle = -1;   // the call-signalling handle it came on
    int iCmdType = -1;  // the command (0 request ... 8)
    int iLocation1 = 0; // the device's own location numbers
    int iLocation2 = 0;
    int iLocation3 = 0;
    int iFloorNo = 0; // where the call comes from (a door station's keypad)
    int iRoomNo = 0;
};

} // namespace Viewhub

Q_DECLARE_METATYPE(Viewhub::VideoIntercomParam)
