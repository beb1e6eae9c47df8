fn main() {
    let name = String::from("world");
    println!("Hello, {}!", name);
}
