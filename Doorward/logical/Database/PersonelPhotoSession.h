#pragma once

#include <string>

namespace Doorward {

// The person photo table: one photo text (any length) per person.
namespace PersonelPhotoSession {

bool BeginTransaction();
bool CommitTransaction();

// Inserts a row with PhotoIndex 1 and PhotoType 2.
bool AddPersonelPhoto(const std::string& content, const std::string& photoHolderId);
// The holder's photo text; empty when the holder has no row. True when the query ran; on a
// failure content is left as it was.
bool QueryPersonelPhotoByPhotoHolderID(std::string& content, const std::string& photoHolderId);
// Sets the holder's photo text, adding a row (PhotoIndex 1, PhotoType 1) when the holder has
// none, so a new photo is never lost.
bool ModifyPhotoContent(const std::string& content, const std::string& photoHolderId);
bool DeletePersonelPhotoByPhotoHolderID(const std::string& photoHolderId);

} // namespace PersonelPhotoSession
} // namespace Doorward
