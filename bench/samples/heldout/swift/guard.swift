import Foundation

func load(_ name: String) -> Data? {
    guard let url = Bundle.main.url(forResource: name, withExtension: "json") else {
        return nil
    }
    return try? Data(contentsOf: url)
}
