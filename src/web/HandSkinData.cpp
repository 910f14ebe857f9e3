/*
 * Binds each field of a skin entry to the key it is read under; scene data matches these strings,
 * so both must change together.
 */
#include "web/HandSkinData.h"

namespace wf {

void HandSkinData::Describe(StructFields<HandSkinData>& f) {
  f.Field("name", &HandSkinData::name)
      .Field("leftHand", &HandSkinData::leftHand)
      .Field("rightHand", &HandSkinData::rightHand)
      .Field("image", &HandSkinData::image)
      .Field("imageColor", &HandSkinData::imageColor)
      .Field("webMaterial", &HandSkinData::webMaterial);
}

}  // namespace wf
