import java.util.ArrayList;
import java.util.List;

List<String> names = new ArrayList<>();
names.add("Alice");
for (String name : names) {
    System.out.println(name);
}
