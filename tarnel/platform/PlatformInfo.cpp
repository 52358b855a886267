// The platform layer: our own stand-ins for the packages the game expects (state machines,
// tweens, ads mediation, native plug-in, JSON list reader, touch input). Each lives in its own
// folder below this one.
namespace tarnel::platform {
int LayerVersion() {
  return 1;
}
}  // namespace tarnel::platform
