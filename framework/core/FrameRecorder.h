// Records a form into a frame's draw plan, once per frame drawn.
#pragma once

#include "core/Form.h"
#include "core/Frame.h"
#include "core/FrameFill.h"
#include "core/FrameTextures.h"

namespace framework {

class TFrameRecorder {
 public:
  // Paints Form's viewports into their scenes and plans the frame at Pixels. The plan points
  // into the scenes and into this recorder, and holds until the next call. Painting is what
  // moves each card's wind on by one step, so a form is recorded once per frame drawn.
  const TFrame& Record(TForm& Form, TSize Pixels);
  // The plan last recorded, until the next call; none before the first.
  const TFrame* Last() const { return fRecorded ? &fFrame : nullptr; }

 private:
  TFrame fFrame;
  bool fRecorded = false;
  TFrameFillRecorder fFill;
  TFrameTextureSets fTextures;
};

}  // namespace framework
