// Makes a Widget that widget owns, then shows it through the pointer.
auto widget = std::make_unique<Widget>("demo");
widget->show();
