#include <tarnel/game/Common/ConstStringConf.h>

namespace tarnel::game {

std::unique_ptr<ConstStringConf> ConstStringConf::_Instance;

// Scrambled with the development key of config/tarnel.json; not a secret, only a sample.
ConstStringConf::ConstStringConf()
    : sample(std::vector<uint8_t>{0x29, 0x3B, 0x37, 0x2A, 0x36, 0x3F}, std::nullopt) {}

ConstStringConf& ConstStringConf::Instance() {
  if (!_Instance) _Instance.reset(new ConstStringConf());
  return *_Instance;
}

}  // namespace tarnel::game
