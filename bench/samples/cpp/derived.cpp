// Handles events as a Listener; override makes a mismatched signature fail to compile.
class MyListener : public Listener {
 public:
  void on_event(const Event& e) override;
};
