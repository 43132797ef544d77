#pragma once
// A kind form over the kinds fixture's store.
#include <memory>

#include "editing/kinds/kind_form_model.h"
#include "kinds_fixture.h"
#include "platform/fake/memory_clipboard.h"

namespace kwimp::editing::testing {

class KindFormTest : public KindsTest {
 protected:
  fake::MemoryClipboard clipboard;
  std::unique_ptr<KindFormModel> Form(int request) {
    auto form = std::make_unique<KindFormModel>(session, box, clipboard, request);
    return form;
  }
  // An insert form opened on a cleared Kind buffer, as the browse and Options open it.
  std::unique_ptr<KindFormModel> Insert() {
    store.ClearRecord(File::Kind);
    auto form = Form(settings::kInsertRecord);
    EXPECT_EQ(form->Open(), KindFormStep::kShowWindow);
    return form;
  }
};

}  // namespace kwimp::editing::testing
