// Test seam of the picture loader.
#pragma once

// How many times picture bytes have been decoded (DecodePicture and
// OleLoadPicture) since the program started.
long long PictureDecodeCount();
