#pragma once

#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include <string>

namespace Doorward {

// The host event type of a code the host event table lacks.
constexpr int kUnknownHostEvent = 300000;

// Reads one event-search reply document of the gateway (configCmd 7003) into reply, which the
// caller starts at its defaults. A document of another command is read no further and is true
// with reply unchanged. False, with an Error log, when an expected element or attribute is
// missing; the members read before it stay filled.
bool ParseSearchEventReply(ACCSearchAlarmInfoStruct& reply, const char* xml);

// The reply text for a log: every card number ("cardNo" attribute) in it turned into as many
// "*". The text need not be a well-formed document.
std::string MaskedSearchEventReply(const char* xml);

// The host's event type of an event code, and in *kind the resource kind that raised it (13
// device, 14 door, 15 card reader, 16 case sensor, 17 alarm input). kUnknownHostEvent, *kind
// untouched, for a code the table lacks.
int ConvertEventCodeToHostEvent(int* kind, const int* code);

// The event-search request (configCmd 6000) for one device. sourceIndex names the sender
// whose callback gets the replies (1 the device event search, 2 the synchronisation); only the
// device event search carries the enable-search flag.
bool BuildSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param, int sourceIndex,
                         bool withEnableSearch);
// Hands the document to the gateway for param.IdHost; the gateway's result (0 accepted), or -1
// when the device id does not fit the gateway's target.
int SendSearchEventXml(const ACCAlarmSearchParamStruct& param, const std::string& xml);

} // namespace Doorward
