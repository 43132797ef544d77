#include "app/conversion_steps.h"

#include <functional>

#include "migration/convert.h"
#include "options/zero_out_kind_pos.h"
#include "store/file_use.h"

namespace kwimp::app {
namespace {

std::function<void()> OnOwnStore(const ConversionServices& services,
                                 std::function<void(store::Session&, const ConversionServices&)> body) {
  return [services, body] {
    store::Store store;
    store::Session session(store, services.box, services.endProgram);
    body(session, services);
  };
}

}  // namespace

void AddConversionSteps(StartupSteps& steps, const ConversionServices& services) {
  steps.resetWindowPositions = OnOwnStore(services, [](store::Session& session, const ConversionServices& s) {
    options::ZeroOutKindPos(session, s.run);
  });
  steps.convertVersion1 = OnOwnStore(services, [](store::Session& session, const ConversionServices& s) {
    migration::Convert(session, s.box, s.sound, s.run);
  });
}

}  // namespace kwimp::app
