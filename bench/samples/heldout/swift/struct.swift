struct Point {
    var x: Double
    var y: Double
}

let origin = Point(x: 0, y: 0)
print("Origin is at \(origin.x), \(origin.y)")
