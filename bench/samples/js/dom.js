document.querySelectorAll('button.toggle').forEach(function (button) {
  button.addEventListener('click', function () {
    var panel = document.getElementById(button.dataset.target);
    panel.hidden = !panel.hidden;
  });
});
